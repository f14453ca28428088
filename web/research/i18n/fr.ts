import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  tabs: {
    research: 'Recherche',
  },
  panels: {
    loadingResearch: 'Chargement de la recherche…',
  },
} satisfies Dictionary;
