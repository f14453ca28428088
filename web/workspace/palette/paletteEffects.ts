/** What palette items do in the running page: dock operations and in-page events. */
import { useShellLayoutStore } from '../useShellLayoutStore';
import type { GlobalAction } from './globalCommands';
import type { PaletteEffects } from './paletteItems';

function send(name: string, detail?: unknown): void {
  window.dispatchEvent(new CustomEvent(name, { detail }));
}

function runGlobal(action: GlobalAction): void {
  const dock = useShellLayoutStore.getState();
  switch (action.type) {
    case 'open-panel':
      dock.openPanel(action.panel);
      return;
    case 'focus-dashboard-view':
      dock.openPanel('dashboard');
      send('vask:focus-dashboard-view', { view: action.view });
      return;
    case 'focus-widget':
      dock.openPanel('dashboard');
      send('vask:focus-widget', { widget: action.widget });
      return;
    case 'open-template-picker':
      dock.openPanel('dashboard');
      send('vask:open-template-picker');
      return;
  }
}

export const pageEffects: PaletteEffects = {
  openAsset: (asset, section) => {
    useShellLayoutStore.getState().openAssetTab(asset);
    if (section) send('vask:focus-asset-section', { symbol: asset.symbol, section });
  },
  runGlobal,
  openWatchlistQuickAdd: () => send('vask:open-watchlist-quickadd'),
  // Dashboard templates arrive with workspaces; until then the palette does not offer them.
  applyTemplate: () => {},
  openTemplatePicker: () => {
    useShellLayoutStore.getState().openPanel('dashboard');
    send('vask:open-template-picker');
  },
  openAssetNotes: (symbol, content) => send('vask:open-asset-notes', { symbol, content }),
  openAlertComposer: ({ symbol, operator, threshold, message }) =>
    send('vask:open-alert-composer', { symbol, operator, threshold, message: message.slice(0, 200) }),
};
