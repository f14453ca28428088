import type { PanelParams } from '../panelRegistry';

/** What every panel's content receives from the dock. */
export interface PanelContentProps {
  panelId: string;
  params: PanelParams;
}
