/** Wires opening assets at their notes to the page's events, the dock and the signed-in user. */
import { useEffect } from 'react';
import { useAuthStore } from '../foundation/session/authStore';
import { ASSET_NOTES_READINESS_EVENT, AssetNotesRequests, OPEN_ASSET_NOTES_EVENT } from './assetNotes';
import { useShellLayoutStore } from './useShellLayoutStore';

export function useAssetNotesRequests(): void {
  useEffect(() => {
    const requests = new AssetNotesRequests({
      dock: () => useShellLayoutStore.getState().dockApi,
      openAssetTab: (asset) => useShellLayoutStore.getState().openAssetTab(asset),
      send: (name, detail) => window.dispatchEvent(new CustomEvent(name, { detail })),
      nextFrame: (run) => requestAnimationFrame(run),
    });
    const onOpen = (event: Event) => requests.open((event as CustomEvent).detail);
    const onReadiness = (event: Event) => requests.readiness((event as CustomEvent).detail);
    let userId = useAuthStore.getState().user?.id ?? null;
    const unsubscribe = useAuthStore.subscribe((state) => {
      const next = state.user?.id ?? null;
      if (next !== userId) {
        userId = next;
        requests.userChanged();
      }
    });
    window.addEventListener(OPEN_ASSET_NOTES_EVENT, onOpen);
    window.addEventListener(ASSET_NOTES_READINESS_EVENT, onReadiness);
    return () => {
      unsubscribe();
      window.removeEventListener(OPEN_ASSET_NOTES_EVENT, onOpen);
      window.removeEventListener(ASSET_NOTES_READINESS_EVENT, onReadiness);
    };
  }, []);
}
