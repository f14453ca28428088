import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  tabs: {
    earnings: 'Earnings',
  },
  panels: {
    loadingEarningsCalendar: 'Loading earnings calendar…',
  },
  commandPalette: {
    cmd: {
      earnings: 'Earnings Calendar',
    },
    cmdHint: {
      earnings: 'Upcoming earnings releases',
    },
  },
} satisfies Dictionary;
