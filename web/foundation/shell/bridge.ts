/**
 * Typed access to the desktop shell's command bridge. The shell installs `window.__VASK__` and
 * `window.__VASK_INTERNALS__` before any page script runs; in a plain browser neither exists.
 *
 * Commands are named "plugin:<service>|<command>" (for example "plugin:app|version"). A failed
 * command rejects with one string; `invoke` turns that into a `ShellCommandError` carrying it.
 */

export interface ShellEvent<T = unknown> {
  event: string;
  payload: T;
  id?: number;
}

export type Unlisten = () => void;

interface ShellInternals {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

interface ShellGlobal {
  event?: {
    listen(name: string, handler: (event: ShellEvent) => void): Promise<Unlisten>;
  };
}

declare global {
  interface Window {
    __VASK__?: ShellGlobal;
    __VASK_INTERNALS__?: ShellInternals;
  }
}

/** Raised when a shell command rejects, or when there is no shell to ask. */
export class ShellCommandError extends Error {
  constructor(
    readonly command: string,
    message: string,
  ) {
    super(message);
    this.name = 'ShellCommandError';
  }
}

function shellWindow(): Window | undefined {
  return typeof window === 'undefined' ? undefined : window;
}

export function isInShell(): boolean {
  const w = shellWindow();
  return Boolean(w && (w.__VASK__ !== undefined || w.__VASK_INTERNALS__ !== undefined));
}

function reasonText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  try {
    return JSON.stringify(reason) ?? String(reason);
  } catch {
    return String(reason);
  }
}

export async function invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> {
  const internals = shellWindow()?.__VASK_INTERNALS__;
  if (!internals) throw new ShellCommandError(command, 'The desktop shell is not available');
  try {
    return (await internals.invoke(command, args)) as T;
  } catch (reason) {
    throw new ShellCommandError(command, reasonText(reason));
  }
}

/** Subscribes to a shell event; resolves to the function that ends the subscription. */
export async function listen<T = unknown>(name: string, handler: (payload: T, event: ShellEvent<T>) => void): Promise<Unlisten> {
  const events = shellWindow()?.__VASK__?.event;
  if (!events) throw new ShellCommandError(`event:${name}`, 'The desktop shell is not available');
  return events.listen(name, (event) => handler(event.payload as T, event as ShellEvent<T>));
}
