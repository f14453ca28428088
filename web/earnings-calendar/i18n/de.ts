import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  tabs: {
    earnings: 'Quartalszahlen',
  },
  panels: {
    loadingEarningsCalendar: 'Quartalszahlen-Kalender wird geladen…',
  },
  commandPalette: {
    cmd: {
      earnings: 'Quartalszahlen-Kalender',
    },
    cmdHint: {
      earnings: 'Anstehende Quartalszahlen',
    },
  },
} satisfies Dictionary;
