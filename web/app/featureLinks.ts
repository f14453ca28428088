/**
 * Connections between features that may not import one another: the dashboard shows and saves the
 * active desk's layout, and desks activate and seed watchlists through the watchlist store.
 */
import { refreshDashboardLayout, setDashboardWorkspaceLink } from '../dashboard';
import { setDeskWatchlistPort, useDeskStore, type DeskWatchlistPort } from '../desks';
import { activateWatchlistByName, setWatchlistSymbols, useAssetStore } from '../watchlists';

/** The desks' watchlist operations over the page's watchlist store. */
export function createStoreWatchlistPort(): DeskWatchlistPort {
  // A desk whose list is gone gets a new one from the server; symbols meant for it wait for it.
  let pendingList: Promise<string | null> | null = null;
  return {
    activeListId: () => useAssetStore.getState().activeWatchlistId,
    activeSymbols: () => useAssetStore.getState().watchlist.map((item) => item.symbol),
    activateList(id, name) {
      const state = useAssetStore.getState();
      if (state.watchlists.some((list) => list.id === id)) {
        pendingList = null;
        state.setActiveWatchlist(id);
        return id;
      }
      pendingList = activateWatchlistByName(name).catch(() => null);
      return null;
    },
    fillActiveIfEmpty(symbols) {
      const list = [...symbols];
      if (pendingList) {
        void pendingList.then((id) => {
          if (id !== null && useAssetStore.getState().activeWatchlistId === id && useAssetStore.getState().watchlist.length === 0) setWatchlistSymbols(list, id);
        });
        return true;
      }
      if (useAssetStore.getState().watchlist.length > 0) return false;
      setWatchlistSymbols(list);
      return true;
    },
  };
}

let linked = false;

export function linkFeatures(): void {
  if (linked) return;
  linked = true;
  setDeskWatchlistPort(createStoreWatchlistPort());
  setDashboardWorkspaceLink({
    active() {
      const desk = useDeskStore.getState().getActive();
      return desk ? { layout: desk.snapshot.dashboardLayout } : undefined;
    },
    save(layouts) {
      const { activeId, updateSnapshot } = useDeskStore.getState();
      if (activeId) updateSnapshot(activeId, { dashboardLayout: layouts });
    },
  });
  useDeskStore.subscribe((state, previous) => {
    if (state.activeId !== previous.activeId || state.standaloneRevision !== previous.standaloneRevision) refreshDashboardLayout();
  });
}
