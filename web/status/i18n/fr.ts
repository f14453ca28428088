import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  tabs: {
    status: 'État',
  },
  panels: {
    loadingStatus: 'Chargement de l’état…',
  },
  commandPalette: {
    cmd: {
      status: 'État du système',
    },
    cmdHint: {
      status: 'Surveillance en direct des services',
    },
  },
} satisfies Dictionary;
