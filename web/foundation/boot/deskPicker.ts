/**
 * Whether the first-run desk picker still has to be shown. The picker arrives with the layout
 * templates; until then every signed-in user goes straight to the main shell.
 */
export function isDeskPickerCompleted(): boolean {
  return true;
}
