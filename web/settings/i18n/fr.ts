import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  tabs: {
    settings: 'Réglages',
  },
  panels: {
    loadingSettings: 'Chargement des réglages…',
  },
  commandPalette: {
    cmd: {
      settings: 'Réglages',
    },
    cmdHint: {
      settings: 'Préférences de l’application',
    },
  },
} satisfies Dictionary;
