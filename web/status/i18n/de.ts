import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  tabs: {
    status: 'Status',
  },
  panels: {
    loadingStatus: 'Status wird geladen…',
  },
  commandPalette: {
    cmd: {
      status: 'Systemstatus',
    },
    cmdHint: {
      status: 'Live-Überwachung der Dienste',
    },
  },
} satisfies Dictionary;
