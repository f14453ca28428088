/**
 * Hands an analysis to the assistant: shows the chat column, opens a new tab with the asset as
 * context and sends the visible label with the on-screen state block and the prompt as hidden text.
 */
import type { AssetRef } from '../../market';
import { newestAssetEntry } from '../data/assetDataWiring';
import { buildStateBlock } from '../logic/stateBlock';
import { stockStateLines } from '../logic/stockStateLines';

export function currentStateBlock(asset: AssetRef): string | null {
  const entry = newestAssetEntry(asset);
  if (!entry) return null;
  return buildStateBlock({
    symbol: asset.symbol,
    type: asset.type,
    quote: entry.quote,
    technical: entry.data.technical ?? null,
    fetchedAt: entry.fetchedAt,
    now: Date.now(),
    extraLines: asset.type === 'STOCK' ? stockStateLines(entry.data.fundamentals?.periods, entry.data.earnings) : [],
  });
}

export async function askAssistant(asset: AssetRef, label: string, prompt: string): Promise<void> {
  // Both load on first use, so the panel's own code stays small.
  const [{ useShellLayoutStore }, { useChatStore }] = await Promise.all([import('../../workspace'), import('../../assistant')]);
  const layout = useShellLayoutStore.getState();
  if (layout.chatCollapsed) layout.toggleChat();
  const chat = useChatStore.getState();
  chat.newTab();
  chat.addContext(asset);
  const block = currentStateBlock(asset);
  await useChatStore.getState().sendMessage(label, label, block ? `${block}\n\n${prompt}` : prompt);
}
