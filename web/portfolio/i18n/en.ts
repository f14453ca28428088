import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  tabs: {
    portfolio: 'Portfolio',
  },
  panels: {
    loadingPortfolio: 'Loading portfolio…',
  },
  commandPalette: {
    cmd: {
      portfolio: 'Open Portfolio',
    },
    cmdHint: {
      portfolio: 'Holdings + performance',
    },
  },
} satisfies Dictionary;
