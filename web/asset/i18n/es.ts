import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  panels: {
    loadingAsset: 'Cargando activo…',
  },
} satisfies Dictionary;
