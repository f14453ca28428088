import { invoke, isInShell } from '../shell/bridge';

let cached: Promise<string> | null = null;

/** The desktop application's version as the shell reports it, or "0.0.0" when it cannot tell. */
export function shellAppVersion(): Promise<string> {
  if (!cached) {
    cached = isInShell()
      ? invoke<unknown>('plugin:app|version').then(
          (v) => (typeof v === 'string' && v.trim() !== '' ? v : '0.0.0'),
          () => '0.0.0',
        )
      : Promise.resolve('0.0.0');
  }
  return cached;
}
