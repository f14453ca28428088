import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  tabs: {
    settings: 'Settings',
  },
  panels: {
    loadingSettings: 'Loading settings…',
  },
  commandPalette: {
    cmd: {
      settings: 'Settings',
    },
    cmdHint: {
      settings: 'App preferences',
    },
  },
} satisfies Dictionary;
