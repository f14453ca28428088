/**
 * What the desk store needs from the rest of the page, as small ports: storage, the live dock and
 * the watchlists. The wiring file connects them to the page; tests give in-memory ones.
 */
import type { PanelDescriptor } from '../../foundation/panels/panelProps';

export interface DeskStorage {
  read(key: string): string | null;
  /** False when the value could not be stored. */
  write(key: string, value: string): boolean;
  remove(key: string): void;
}

export interface DockTabs {
  tabs: PanelDescriptor[];
  activeId: string | null;
}

export interface DeskDockPort {
  /** The open tabs of the live dock in its order, or null while no dock is attached. */
  readTabs(): DockTabs | null;
  /** Replaces every panel of the dock by these tabs (the Dashboard alone when empty). */
  replaceTabs(tabs: readonly PanelDescriptor[], activeId: string | null): void;
}

/**
 * The watchlist operations a desk switch uses. A switch never removes symbols: it activates the
 * desk's list and fills the active list only while that list is empty.
 */
export interface DeskWatchlistPort {
  activeListId(): string | null;
  activeSymbols(): string[];
  /** Makes the list with this id active, creating one with this name when it does not exist; returns the active id. */
  activateList(id: string, name: string): string | null;
  /** Puts the symbols into the active list when it is empty (sent like adds); true when it did. */
  fillActiveIfEmpty(symbols: readonly string[]): boolean;
}

/** A watchlist port over one in-memory list set, for pages and tests without the watchlist store. */
export function createMemoryWatchlistPort(initial: Array<{ id: string; name: string; symbols: string[] }> = []): DeskWatchlistPort & {
  lists: Array<{ id: string; name: string; symbols: string[] }>;
} {
  const lists = initial.map((list) => ({ ...list, symbols: [...list.symbols] }));
  let activeId: string | null = lists[0]?.id ?? null;
  let counter = 0;
  const active = () => lists.find((list) => list.id === activeId) ?? null;
  return {
    lists,
    activeListId: () => active()?.id ?? null,
    activeSymbols: () => [...(active()?.symbols ?? [])],
    activateList: (id, name) => {
      if (!lists.some((list) => list.id === id)) {
        const created = { id: `local-${++counter}`, name, symbols: [] };
        lists.push(created);
        activeId = created.id;
      } else {
        activeId = id;
      }
      return activeId;
    },
    fillActiveIfEmpty: (symbols) => {
      let list = active();
      if (!list) {
        list = { id: `local-${++counter}`, name: 'Watchlist', symbols: [] };
        lists.push(list);
        activeId = list.id;
      }
      if (list.symbols.length > 0 || symbols.length === 0) return false;
      list.symbols.push(...symbols);
      return true;
    },
  };
}
