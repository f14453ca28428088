/** Stand-in until the asset panel's own code lands. */
import type { PanelContentProps } from '../foundation/panels/panelProps';
import { PanelComing } from '../foundation/panels/PanelComing';

export default function AssetPanel({ params }: PanelContentProps) {
  const asset = params.asset as { symbol?: unknown } | undefined;
  return <PanelComing label={typeof asset?.symbol === 'string' ? asset.symbol : ''} />;
}
