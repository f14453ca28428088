import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  tabs: {
    research: 'Investigación',
  },
  panels: {
    loadingResearch: 'Cargando investigación…',
  },
} satisfies Dictionary;
