/**
 * Runs an answer's call to action through the main screen's layout store: the portfolio, an
 * asset's panel, or the dashboard. The store loads on first use, so the chat never waits for it.
 */
import { inferAssetType, normalizeSymbol } from '../../market';
import type { CtaRecord } from '../protocol/types';

export async function runCta(cta: CtaRecord): Promise<void> {
  const { useShellLayoutStore } = await import('../../workspace');
  const layout = useShellLayoutStore.getState();
  if (cta.action === 'open_portfolio') layout.openPanel('portfolio');
  else if (cta.action === 'open_asset' && cta.symbol) {
    // A crypto pair, forex pair or future opens as what it is, not as a stock of the same letters.
    const symbol = normalizeSymbol(cta.symbol);
    layout.openAssetTab({ symbol, type: inferAssetType(symbol), name: symbol });
  }
  else layout.openPanel('dashboard');
}
