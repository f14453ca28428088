import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  tabs: {
    settings: 'Ajustes',
  },
  panels: {
    loadingSettings: 'Cargando ajustes…',
  },
  commandPalette: {
    cmd: {
      settings: 'Ajustes',
    },
    cmdHint: {
      settings: 'Preferencias de la aplicación',
    },
  },
} satisfies Dictionary;
