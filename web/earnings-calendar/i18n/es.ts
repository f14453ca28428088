import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  tabs: {
    earnings: 'Resultados',
  },
  panels: {
    loadingEarningsCalendar: 'Cargando calendario de resultados…',
  },
  commandPalette: {
    cmd: {
      earnings: 'Calendario de resultados',
    },
    cmdHint: {
      earnings: 'Próximas publicaciones de resultados',
    },
  },
} satisfies Dictionary;
