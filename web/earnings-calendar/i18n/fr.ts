import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  tabs: {
    earnings: 'Résultats',
  },
  panels: {
    loadingEarningsCalendar: 'Chargement du calendrier des résultats…',
  },
  commandPalette: {
    cmd: {
      earnings: 'Calendrier des résultats',
    },
    cmdHint: {
      earnings: 'Prochaines publications de résultats',
    },
  },
} satisfies Dictionary;
