import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  tabs: {
    research: 'Research',
  },
  panels: {
    loadingResearch: 'Research wird geladen…',
  },
} satisfies Dictionary;
