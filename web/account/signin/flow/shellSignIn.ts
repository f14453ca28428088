/**
 * The shell's sign-in commands as the flows use them: the two support probes (asked at most once
 * per page life; false outside the shell or when the command fails), the web-authentication sheet,
 * the native Apple ID sheet, bringing the window forward and opening the system browser.
 */
import { invoke, isInShell } from '../../../foundation/shell/bridge';
import { openExternalUrl } from '../../../foundation/shell/openExternal';

export interface AppleSignInResult {
  userIdentifier: string;
  identityToken: string;
  authorizationCode: string | null;
  email: string | null;
  fullName: string | null;
}

function probe(command: string): Promise<boolean> {
  if (!isInShell()) return Promise.resolve(false);
  return invoke<{ supported?: unknown }>(command).then(
    (answer) => answer?.supported === true,
    () => false,
  );
}

let webAuthProbe: Promise<boolean> | null = null;
let appleProbe: Promise<boolean> | null = null;

export function isWebAuthSupported(): Promise<boolean> {
  webAuthProbe ??= probe('plugin:web-auth|is_supported');
  return webAuthProbe;
}

export function isAppleSignInSupported(): Promise<boolean> {
  appleProbe ??= probe('plugin:apple-signin|is_supported');
  return appleProbe;
}

/** Forgets the cached probes (tests switch between a fake shell and a plain browser). */
export function resetSupportProbes(): void {
  webAuthProbe = null;
  appleProbe = null;
}

/** Resolves with the callback URL at which the sheet stopped; rejects with the shell's message. */
export async function startWebAuth(authUrl: string, callbackScheme: string): Promise<string> {
  const answer = await invoke<{ url?: unknown }>('plugin:web-auth|start', { authUrl, callbackScheme });
  if (typeof answer?.url !== 'string') throw new Error('No callback URL returned');
  return answer.url;
}

export function appleSignIn(nonce: string): Promise<AppleSignInResult> {
  return invoke<AppleSignInResult>('plugin:apple-signin|sign_in', { nonce });
}

/** Unminimize, show, then focus the window, each failure ignored; nothing outside the shell. */
export async function bringWindowForward(): Promise<void> {
  if (!isInShell()) return;
  for (const command of ['plugin:window|unminimize', 'plugin:window|show', 'plugin:window|set_focus']) {
    try {
      await invoke(command);
    } catch {
      /* the next step may still work */
    }
  }
}

/** The shell's opener inside the shell, a new tab without access back to this page outside. */
export function openInSystemBrowser(url: string): Promise<boolean> {
  return openExternalUrl(url);
}

/** Starts a window drag from the title strip (the window has no visible title bar). */
export function startWindowDrag(): void {
  if (!isInShell()) return;
  invoke('plugin:window|start_dragging').catch(() => {});
}
