import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  tabs: {
    dashboard: 'Dashboard',
  },
  commandPalette: {
    cmd: {
      dashboard: 'Open Dashboard',
      wei: 'World Equity Index Dashboard',
      eco: 'Economic Calendar',
      energy: 'Energy Panel',
      onchain: 'On-Chain Panel',
      heatmap: 'Sector Heatmap',
      movers: 'Movers Panel',
      templates: 'Layout templates',
    },
    cmdHint: {
      dashboard: 'Markets overview',
      wei: 'Global equity indices snapshot',
      eco: 'Macro events + central banks',
      energy: 'WTI · Brent · WPSR · NatGas storage',
      onchain: 'TVL · revenue · ETH gas · stablecoins',
      heatmap: 'S&P 500 / IBEX35 / Euro Stoxx 50',
      movers: 'Pre-market · unusual volume · 52w extremes',
      templates: 'Macro · Crypto · IBEX · Earnings preset desks',
    },
  },
} satisfies Dictionary;
