/** Stand-in until the panel's own code lands. */
import type { PanelContentProps } from '../foundation/panels/panelProps';
import { PanelComing } from '../foundation/panels/PanelComing';

export default function StatusPanel(_props: PanelContentProps) {
  return <PanelComing labelKey="tabs.status" />;
}
