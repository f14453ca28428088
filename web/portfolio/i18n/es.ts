import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  tabs: {
    portfolio: 'Cartera',
  },
  panels: {
    loadingPortfolio: 'Cargando cartera…',
  },
  commandPalette: {
    cmd: {
      portfolio: 'Abrir cartera',
    },
    cmdHint: {
      portfolio: 'Posiciones + rentabilidad',
    },
  },
} satisfies Dictionary;
