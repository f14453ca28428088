/**
 * Panels are opened through the shell-layout store. It is loaded on first use: the main screen
 * has it already, and the dashboard's own code stays light to load.
 */
import type { AssetRef } from '../market';

const workspace = () => import('../workspace');

export function openAsset(asset: AssetRef): void {
  void workspace().then(({ useShellLayoutStore }) => useShellLayoutStore.getState().openAssetTab(asset));
}

export function openPanel(id: string): void {
  void workspace().then(({ useShellLayoutStore }) => useShellLayoutStore.getState().openPanel(id));
}
