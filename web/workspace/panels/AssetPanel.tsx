/** Stand-in until the asset panel lands; replace this file with the real panel. */
import type { PanelContentProps } from './panelProps';
import { PanelComing } from './PanelComing';

export default function AssetPanel({ params }: PanelContentProps) {
  const asset = params.asset as { symbol?: unknown } | undefined;
  return <PanelComing label={typeof asset?.symbol === 'string' ? asset.symbol : ''} />;
}
