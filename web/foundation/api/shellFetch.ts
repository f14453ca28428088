/**
 * The transport for API requests. Inside the desktop shell requests go through the shell's HTTP
 * client; in a browser (or when the shell's client cannot be loaded) through the web view's own
 * fetch. The choice is made at first use and kept for the life of the page; requests issued
 * while it is being made wait for it.
 */
import { invoke, isInShell } from '../shell/bridge';
import { createShellHttpFetch, type FetchFn } from './shellHttp';

export type { FetchFn } from './shellHttp';

/** The web view's own fetch, looked up at call time. */
export const webFetch: FetchFn = (input, init) => globalThis.fetch(input, init);

let choice: Promise<FetchFn> | null = null;

async function chooseTransport(): Promise<FetchFn> {
  return isInShell() ? createShellHttpFetch((command, args) => invoke(command, args)) : webFetch;
}

export function shellFetch(input: string | URL | Request, init?: RequestInit): Promise<Response> {
  choice ??= chooseTransport();
  return choice.then((transport) => transport(input, init));
}

/** Forgets the transport choice (tests switch between a fake shell and a plain browser). */
export function resetTransportChoice(): void {
  choice = null;
}
