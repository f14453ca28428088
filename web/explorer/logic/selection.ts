/**
 * Row selection of the watchlist section, in display order: a click selects one row, Shift
 * selects the range from the last clicked row, ⌘/Ctrl toggles. Rows are keyed (a symbol may show
 * in several folders), so the range follows the rows, not the symbols.
 */
export interface Selection {
  keys: ReadonlySet<string>;
  anchor: string | null;
}

export const EMPTY_SELECTION: Selection = { keys: new Set(), anchor: null };

export function clickRow(selection: Selection, order: readonly string[], key: string, mods: { shift: boolean; toggle: boolean }): Selection {
  if (mods.shift && selection.anchor !== null) {
    const from = order.indexOf(selection.anchor);
    const to = order.indexOf(key);
    if (from >= 0 && to >= 0) {
      const [a, b] = from <= to ? [from, to] : [to, from];
      return { keys: new Set(order.slice(a, b + 1)), anchor: selection.anchor };
    }
  }
  if (mods.toggle) {
    const keys = new Set(selection.keys);
    if (keys.has(key)) keys.delete(key);
    else keys.add(key);
    return { keys, anchor: key };
  }
  return { keys: new Set([key]), anchor: key };
}

export function selectAll(order: readonly string[]): Selection {
  return { keys: new Set(order), anchor: order[0] ?? null };
}
