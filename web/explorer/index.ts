/** The Explorer's public face: its column, loaded on first display. */
export function loadExplorerColumn() {
  return import('./ExplorerColumn');
}
