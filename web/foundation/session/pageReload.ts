/** Reloads the page (after a sign-out, so every store starts clean). */
export function reloadPage(): void {
  window.location.reload();
}
