/** Stand-in until the panel's own code lands: it names the layout in force. */
import { useLayoutInForceText } from '../desks';
import type { PanelContentProps } from '../foundation/panels/panelProps';
import { PanelComing } from '../foundation/panels/PanelComing';

export default function DashboardPanel(_props: PanelContentProps) {
  const layout = useLayoutInForceText();
  return (
    <div className="flex h-full flex-col bg-canvas">
      <p data-testid="dashboard-layout" className="px-4 pt-3 text-xs font-medium text-muted">
        {layout}
      </p>
      <div className="min-h-0 flex-1">
        <PanelComing labelKey="tabs.dashboard" />
      </div>
    </div>
  );
}
