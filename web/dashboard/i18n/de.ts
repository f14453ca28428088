import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  tabs: {
    dashboard: 'Dashboard',
  },
  commandPalette: {
    cmd: {
      dashboard: 'Dashboard öffnen',
      wei: 'Weltweite Aktienindizes',
      eco: 'Wirtschaftskalender',
      energy: 'Energie-Panel',
      onchain: 'On-Chain-Panel',
      heatmap: 'Sektor-Heatmap',
      movers: 'Mover-Panel',
      templates: 'Layout-Vorlagen',
    },
    cmdHint: {
      dashboard: 'Marktüberblick',
      wei: 'Momentaufnahme globaler Indizes',
      eco: 'Makro-Termine + Notenbanken',
      energy: 'WTI · Brent · WPSR · Erdgasspeicher',
      onchain: 'TVL · Umsatz · ETH-Gas · Stablecoins',
      heatmap: 'S&P 500 / IBEX35 / Euro Stoxx 50',
      movers: 'Vorbörse · ungewöhnliches Volumen · 52W-Extreme',
      templates: 'Desks Makro · Krypto · IBEX · Quartalszahlen',
    },
  },
} satisfies Dictionary;
