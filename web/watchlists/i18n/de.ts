import type { Dictionary } from '../../foundation/i18n/dictionaries/types';

export const de = {
  watchlists: {
    added: '{symbol} zur Watchlist hinzugefügt',
    couldNotSave: '{symbol} konnte nicht in der Watchlist gespeichert werden.',
    notFound: 'Watchlist nicht gefunden',
    lastList: 'Die letzte Watchlist kann nicht gelöscht werden',
    createFailed: 'Watchlist konnte nicht erstellt werden',
    renameFailed: 'Umbenennen fehlgeschlagen',
    deleteFailed: 'Löschen fehlgeschlagen',
    pendingSync: 'Synchronisierung ausstehend – lokale Änderungen noch nicht auf dem Server',
    pendingSyncLabel: 'Synchronisierung ausstehend',
    name: {
      required: 'Ein Name für die Watchlist ist erforderlich',
      tooLong: 'Namen dürfen höchstens 60 Zeichen lang sein',
      control: 'Namen dürfen keine Steuer- oder Richtungszeichen enthalten',
      exists: 'Watchlist "{name}" existiert bereits',
    },
    quickAdd: {
      title: 'Zur Watchlist hinzufügen',
      placeholder: 'AAPL, BTC-USD, GC=F…',
      hint: 'Das Symbol wird deiner aktiven Watchlist hinzugefügt.',
      cancel: 'Abbrechen',
      add: 'Hinzufügen',
      invalid: 'Kein gültiges Symbol',
    },
  },
} satisfies Dictionary;
