import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  panels: {
    loadingAsset: 'Wert wird geladen…',
  },
} satisfies Dictionary;
