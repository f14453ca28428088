import type { Dictionary } from '../../foundation/i18n/dictionaries/types';

export const es = {
  watchlists: {
    added: '{symbol} añadido a la lista',
    couldNotSave: 'No se pudo guardar {symbol} en la lista.',
    notFound: 'Lista no encontrada',
    lastList: 'No se puede eliminar la última lista',
    createFailed: 'No se pudo crear la lista',
    renameFailed: 'No se pudo renombrar',
    deleteFailed: 'No se pudo eliminar',
    pendingSync: 'Sincronización pendiente: cambios locales aún no están en el servidor',
    pendingSyncLabel: 'Sincronización pendiente',
    name: {
      required: 'El nombre de la lista es obligatorio',
      tooLong: 'Los nombres admiten como máximo 60 caracteres',
      control: 'Los nombres no pueden contener caracteres de control o de dirección',
      exists: 'La lista "{name}" ya existe',
    },
    quickAdd: {
      title: 'Añadir a la lista',
      placeholder: 'AAPL, BTC-USD, GC=F…',
      hint: 'El símbolo se añade a tu lista activa.',
      cancel: 'Cancelar',
      add: 'Añadir',
      invalid: 'Símbolo no válido',
    },
  },
} satisfies Dictionary;
