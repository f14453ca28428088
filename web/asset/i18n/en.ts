import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const en = {
  panels: {
    loadingAsset: 'Loading asset…',
  },
} satisfies Dictionary;
