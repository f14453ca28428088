import type { Dictionary } from '../../foundation/i18n/dictionaries/types';

export const fr = {
  watchlists: {
    added: '{symbol} ajouté à la liste',
    couldNotSave: 'Impossible d’enregistrer {symbol} dans la liste.',
    notFound: 'Liste introuvable',
    lastList: 'Impossible de supprimer la dernière liste',
    createFailed: 'Impossible de créer la liste',
    renameFailed: 'Échec du renommage',
    deleteFailed: 'Échec de la suppression',
    pendingSync: 'Synchronisation en attente : modifications locales pas encore sur le serveur',
    pendingSyncLabel: 'Synchronisation en attente',
    name: {
      required: 'Le nom de la liste est obligatoire',
      tooLong: 'Les noms comptent au plus 60 caractères',
      control: 'Les noms ne peuvent pas contenir de caractères de contrôle ou de direction',
      exists: 'La liste "{name}" existe déjà',
    },
    quickAdd: {
      title: 'Ajouter à la liste',
      placeholder: 'AAPL, BTC-USD, GC=F…',
      hint: 'Le symbole est ajouté à votre liste active.',
      cancel: 'Annuler',
      add: 'Ajouter',
      invalid: 'Symbole non valide',
    },
  },
} satisfies Dictionary;
