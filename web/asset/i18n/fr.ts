import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  panels: {
    loadingAsset: 'Chargement de l’actif…',
  },
} satisfies Dictionary;
