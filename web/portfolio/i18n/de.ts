import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  tabs: {
    portfolio: 'Portfolio',
  },
  panels: {
    loadingPortfolio: 'Portfolio wird geladen…',
  },
  commandPalette: {
    cmd: {
      portfolio: 'Portfolio öffnen',
    },
    cmdHint: {
      portfolio: 'Positionen + Performance',
    },
  },
} satisfies Dictionary;
