/** Which tabs of a sideways-scrolling strip are cut off by its visible window. */

export interface Span {
  left: number;
  right: number;
}

/** Tolerance for sub-pixel layout: a tab this close to the edge still counts as shown. */
const EDGE_SLACK_PX = 1;

/** The ids of the tabs not wholly inside `view`, in strip order. */
export function hiddenTabIds(view: Span, tabs: ReadonlyArray<Span & { id: string }>): string[] {
  return tabs.filter((tab) => tab.left < view.left - EDGE_SLACK_PX || tab.right > view.right + EDGE_SLACK_PX).map((tab) => tab.id);
}
