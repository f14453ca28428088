/** A panel's parameters: a JSON object, `{}` for panels that take none. */
export type PanelParams = Record<string, unknown>;

/** What every panel's content receives from the dock. */
export interface PanelContentProps {
  panelId: string;
  params: PanelParams;
}

/** The unit stored and restored for every dock tab. */
export interface PanelDescriptor {
  id: string;
  component: string;
  tabComponent: string;
  title: string;
  params: PanelParams;
}
