/**
 * Connections between features that may not import one another: the dashboard shows and saves the
 * active desk's layout and pins, desks activate and seed watchlists through the watchlist store,
 * and answers pin their results to the dashboard.
 */
// The pin slot alone: the assistant's index would load its answer renderer with the main screen.
import { setAnswerPinPort, type AnswerPinPort } from '../assistant/store/answerPins';
import { pinRefusalText, refreshDashboardLayout, setDashboardWorkspaceLink, usePinsStore } from '../dashboard';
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

/** Answers' pin actions over the dashboard's pin store. */
export function createDashboardPinPort(store: typeof usePinsStore = usePinsStore): AnswerPinPort {
  return {
    subscribe: (listener) => store.subscribe(listener),
    isPinned: (messageId, toolName) => store.getState().findBySource(messageId, toolName) !== undefined,
    pin(request) {
      const result = store.getState().addPin(request);
      if (result.ok) return { ok: true };
      if (result.reason === 'duplicate') return { ok: false, duplicate: true };
      return { ok: false, duplicate: false, message: pinRefusalText(result) ?? '' };
    },
    unpin(messageId, toolName) {
      const pin = store.getState().findBySource(messageId, toolName);
      if (pin) store.getState().removePin(pin.id);
    },
  };
}

let linked = false;

export function linkFeatures(): void {
  if (linked) return;
  linked = true;
  setDeskWatchlistPort(createStoreWatchlistPort());
  setAnswerPinPort(createDashboardPinPort());
  setDashboardWorkspaceLink({
    active() {
      const desk = useDeskStore.getState().getActive();
      return desk ? { layout: desk.snapshot.dashboardLayout, pinnedWidgetIds: desk.snapshot.pinnedWidgetIds } : undefined;
    },
    addPinId(id) {
      const { activeId, getActive, updateSnapshot } = useDeskStore.getState();
      const listed = getActive()?.snapshot.pinnedWidgetIds;
      if (activeId && listed && !listed.includes(id)) updateSnapshot(activeId, { pinnedWidgetIds: [...listed, id] });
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
