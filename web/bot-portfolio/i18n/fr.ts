import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  botPortfolio: {
    tab: {
      title: 'Portefeuille IA Vask',
    },
  },
  panels: {
    loadingBotPortfolio: 'Chargement du portefeuille IA…',
  },
} satisfies Dictionary;
