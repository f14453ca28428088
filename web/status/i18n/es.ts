import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  tabs: {
    status: 'Estado',
  },
  panels: {
    loadingStatus: 'Cargando estado…',
  },
  commandPalette: {
    cmd: {
      status: 'Estado del sistema',
    },
    cmdHint: {
      status: 'Monitor en vivo de los servicios',
    },
  },
} satisfies Dictionary;
