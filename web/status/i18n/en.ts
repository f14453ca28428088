import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  tabs: {
    status: 'Status',
  },
  panels: {
    loadingStatus: 'Loading status…',
  },
  commandPalette: {
    cmd: {
      status: 'System Status',
    },
    cmdHint: {
      status: 'Live endpoint health monitor',
    },
  },
} satisfies Dictionary;
