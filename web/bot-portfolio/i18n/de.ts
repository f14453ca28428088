import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  botPortfolio: {
    tab: {
      title: 'Vask KI-Portfolio',
    },
  },
  panels: {
    loadingBotPortfolio: 'KI-Portfolio wird geladen…',
  },
} satisfies Dictionary;
