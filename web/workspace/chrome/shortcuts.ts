/**
 * The window's keyboard shortcuts as a pure mapping from a key press to what it asks for.
 * "Mod" is Command or Control, except for Find, which takes Command on Apple systems and Control
 * elsewhere; the plain Control key is only used by the panel cycling.
 */

export type ShortcutAction =
  | { type: 'toggle-sheet' }
  | { type: 'toggle-palette' }
  | { type: 'focus-search' }
  | { type: 'escape' }
  | { type: 'cycle-panels'; step: 1 | -1 }
  | { type: 'toggle-explorer' }
  | { type: 'toggle-chat' }
  | { type: 'focus-chat'; newTab: boolean }
  | { type: 'open-dashboard' }
  | { type: 'open-portfolio' }
  | { type: 'close-panel' }
  | { type: 'activate-panel'; position: number };

export interface KeyPress {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export function shortcutFor(press: KeyPress, usesCmdKey: boolean): ShortcutAction | null {
  const { key, metaKey, ctrlKey, shiftKey, altKey } = press;
  if (key === 'Escape') return { type: 'escape' };
  if (altKey) return null;
  if (key === 'Tab' && ctrlKey && !metaKey) return { type: 'cycle-panels', step: shiftKey ? -1 : 1 };
  if (!metaKey && !ctrlKey) return null;
  if (key === '?' || (key === '/' && shiftKey)) return { type: 'toggle-sheet' };
  const lower = key.toLowerCase();
  if (lower === 'f') {
    const findKey = usesCmdKey ? metaKey : ctrlKey;
    return findKey ? { type: 'focus-search' } : null;
  }
  if (/^[1-9]$/.test(key)) return { type: 'activate-panel', position: Number(key) };
  switch (lower) {
    case 'k':
      return { type: 'toggle-palette' };
    case 'b':
      return { type: 'toggle-explorer' };
    case 'j':
      return { type: 'toggle-chat' };
    case 'i':
      return { type: 'focus-chat', newTab: shiftKey };
    case 'd':
      return { type: 'open-dashboard' };
    case 'p':
      return { type: 'open-portfolio' };
    case 'w':
      return { type: 'close-panel' };
    default:
      return null;
  }
}

export interface EscapeContext {
  sheetOpen: boolean;
  paletteOpen: boolean;
  /** A dialog, popover, menu or tour of some other part of the window is open. */
  otherOverlayOpen: boolean;
  /** Something closer to the focus already acted on this Escape. */
  handledElsewhere: boolean;
}

export type EscapeTarget = 'close-sheet' | 'close-palette' | 'stop-streaming' | null;

/**
 * Escape closes the shortcut sheet, else the palette; it stops a streaming answer only when
 * nothing else is open and nothing else took the key.
 */
export function escapeTarget(context: EscapeContext): EscapeTarget {
  if (context.sheetOpen) return 'close-sheet';
  if (context.paletteOpen) return 'close-palette';
  if (context.otherOverlayOpen || context.handledElsewhere) return null;
  return 'stop-streaming';
}

export type KeyToken = 'mod' | 'ctrl' | 'shift' | string;

/** Shows a key combination the way the platform writes it: ⌘⇧I on Apple systems, Ctrl+Shift+I elsewhere. */
export function formatKeys(tokens: readonly KeyToken[], usesCmdKey: boolean): string {
  const names = tokens.map((token) => formatKey(token, usesCmdKey));
  return usesCmdKey ? names.join('') : names.join('+');
}

export function formatKey(token: KeyToken, usesCmdKey: boolean): string {
  switch (token) {
    case 'mod':
      return usesCmdKey ? '⌘' : 'Ctrl';
    case 'ctrl':
      return usesCmdKey ? '⌃' : 'Ctrl';
    case 'shift':
      return usesCmdKey ? '⇧' : 'Shift';
    default:
      return token;
  }
}
