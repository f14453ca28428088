import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  botPortfolio: {
    tab: {
      title: 'Cartera IA de Vask',
    },
  },
  panels: {
    loadingBotPortfolio: 'Cargando cartera IA…',
  },
} satisfies Dictionary;
