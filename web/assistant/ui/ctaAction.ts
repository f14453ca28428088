/**
 * Runs an answer's call to action through the main screen's layout store: the portfolio, an
 * asset's panel, or the dashboard. The store loads on first use, so the chat never waits for it.
 */
import type { CtaRecord } from '../protocol/types';

export async function runCta(cta: CtaRecord): Promise<void> {
  const { useShellLayoutStore } = await import('../../workspace');
  const layout = useShellLayoutStore.getState();
  if (cta.action === 'open_portfolio') layout.openPanel('portfolio');
  else if (cta.action === 'open_asset' && cta.symbol) layout.openAssetTab({ symbol: cta.symbol, type: 'STOCK', name: cta.symbol });
  else layout.openPanel('dashboard');
}
