import type { Dictionary } from '../../foundation/i18n/dictionaries/types';

export const en = {
  watchlists: {
    added: '{symbol} added to watchlist',
    couldNotSave: 'Could not save {symbol} to watchlist.',
    notFound: 'Watchlist not found',
    lastList: 'Cannot delete the last watchlist',
    createFailed: 'Failed to create watchlist',
    renameFailed: 'Failed to rename',
    deleteFailed: 'Failed to delete',
    pendingSync: 'Pending sync — local changes not yet on server',
    pendingSyncLabel: 'Pending sync',
    name: {
      required: 'Watchlist name is required',
      tooLong: 'Names can be at most 60 characters',
      control: 'Names cannot contain control or direction characters',
      exists: 'Watchlist "{name}" already exists',
    },
    quickAdd: {
      title: 'Add to watchlist',
      placeholder: 'AAPL, BTC-USD, GC=F…',
      hint: 'Symbol is added to your active watchlist group.',
      cancel: 'Cancel',
      add: 'Add',
      invalid: 'Not a valid symbol',
    },
  },
} satisfies Dictionary;
