/** What Explorer rows do outside the Explorer: open panels and assets, hand assets to the chat. */
import { useChatStore } from '../assistant';
import { sendPageEvent } from '../foundation/events/pageEvents';
import type { AssetRef } from '../market';
import { useShellLayoutStore } from '../workspace';

export const ASSET_MIME = 'application/vask-asset';
export const FOLDER_MIME = 'application/vask-folder';
export const MAX_ANALYZE = 10;

export function openAsset(asset: AssetRef): void {
  useShellLayoutStore.getState().openAssetTab(asset);
}

export function openPanel(id: string): void {
  useShellLayoutStore.getState().openPanel(id);
}

export function hideExplorer(): void {
  useShellLayoutStore.getState().toggleSidebar();
}

/** Adds up to ten assets as chat context and opens the chat column. */
export function analyzeWithAi(assets: AssetRef[]): void {
  const chat = useChatStore.getState();
  for (const asset of assets.slice(0, MAX_ANALYZE)) chat.addContext(asset);
  if (useShellLayoutStore.getState().chatCollapsed) useShellLayoutStore.getState().toggleChat();
  sendPageEvent('vask:focus-chat', undefined);
}

export function copySymbol(symbol: string): void {
  void navigator.clipboard?.writeText(symbol).catch(() => {});
}

export function setAssetDrag(event: React.DragEvent, asset: AssetRef): void {
  event.dataTransfer.setData(ASSET_MIME, JSON.stringify({ symbol: asset.symbol, type: asset.type, name: asset.name }));
  event.dataTransfer.effectAllowed = 'copy';
}
