import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  botPortfolio: {
    tab: {
      title: 'Vask AI Portfolio',
    },
  },
  panels: {
    loadingBotPortfolio: 'Loading AI portfolio…',
  },
} satisfies Dictionary;
