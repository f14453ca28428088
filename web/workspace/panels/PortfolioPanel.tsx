/** Stand-in until the panel's own issue lands; replace this file with the real panel. */
import type { PanelContentProps } from './panelProps';
import { PanelComing } from './PanelComing';

export default function PortfolioPanel(_props: PanelContentProps) {
  return <PanelComing labelKey="tabs.portfolio" />;
}
