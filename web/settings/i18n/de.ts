import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  tabs: {
    settings: 'Einstellungen',
  },
  panels: {
    loadingSettings: 'Einstellungen werden geladen…',
  },
  commandPalette: {
    cmd: {
      settings: 'Einstellungen',
    },
    cmdHint: {
      settings: 'App-Einstellungen',
    },
  },
} satisfies Dictionary;
