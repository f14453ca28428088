import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  tabs: {
    research: 'Research',
  },
  panels: {
    loadingResearch: 'Loading research…',
  },
} satisfies Dictionary;
