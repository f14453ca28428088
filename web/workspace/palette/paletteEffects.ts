/** What palette items do in the running page: dock operations and in-page events. */
import { applyTemplateWithNotice } from '../../desks';
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { useShellLayoutStore } from '../useShellLayoutStore';
import type { GlobalAction } from './globalCommands';
import type { PaletteEffects } from './paletteItems';


function runGlobal(action: GlobalAction): void {
  const dock = useShellLayoutStore.getState();
  switch (action.type) {
    case 'open-panel':
      dock.openPanel(action.panel);
      return;
    case 'focus-dashboard-view':
      dock.openPanel('dashboard');
      sendPageEvent('vask:focus-dashboard-view', { view: action.view });
      return;
    case 'focus-widget':
      dock.openPanel('dashboard');
      sendPageEvent('vask:focus-widget', { widget: action.widget });
      return;
    case 'open-template-picker':
      dock.openPanel('dashboard');
      sendPageEvent('vask:open-template-picker');
      return;
  }
}

export const pageEffects: PaletteEffects = {
  openAsset: (asset, section) => {
    useShellLayoutStore.getState().openAssetTab(asset);
    if (section) sendPageEvent('vask:focus-asset-section', { symbol: asset.symbol, section });
  },
  runGlobal,
  openWatchlistQuickAdd: () => sendPageEvent('vask:open-watchlist-quickadd'),
  applyTemplate: (template) => {
    applyTemplateWithNotice(template, false);
  },
  openTemplatePicker: () => {
    useShellLayoutStore.getState().openPanel('dashboard');
    sendPageEvent('vask:open-template-picker');
  },
  openAssetNotes: (symbol, content) => sendPageEvent('vask:open-asset-notes', { symbol, content }),
  openAlertComposer: ({ symbol, operator, threshold, message }) =>
    sendPageEvent('vask:open-alert-composer', { symbol, operator, threshold, message: message.slice(0, 200) }),
};
