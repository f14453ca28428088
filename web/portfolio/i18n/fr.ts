import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  tabs: {
    portfolio: 'Portefeuille',
  },
  panels: {
    loadingPortfolio: 'Chargement du portefeuille…',
  },
  commandPalette: {
    cmd: {
      portfolio: 'Ouvrir le portefeuille',
    },
    cmdHint: {
      portfolio: 'Positions + performance',
    },
  },
} satisfies Dictionary;
