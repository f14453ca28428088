/** The page's notes store: the asset-notes routes through the API client; reset per account. */
import { apiClient } from '../../foundation/api/apiClient';
import { registerSessionEffects } from '../../foundation/session/sessionEffects';
import { createAssetNotesStore } from './notesStore';

const enc = encodeURIComponent;

export const assetNotesStore = createAssetNotesStore({
  api: {
    list: (symbol) => apiClient.get(`/asset-notes?${symbol ? `symbol=${enc(symbol)}&` : ''}limit=100`, { noStore: true }),
    create: (body, idempotencyKey) => apiClient.post('/asset-notes', body, undefined, { idempotencyKey }),
    update: (id, body) => apiClient.patch(`/asset-notes/${enc(id)}`, body),
    togglePin: (id, idempotencyKey) => apiClient.post(`/asset-notes/${enc(id)}/pin`, undefined, undefined, { idempotencyKey }),
    remove: (id) => apiClient.delete(`/asset-notes/${enc(id)}`),
  },
  newKey: () => crypto.randomUUID(),
  now: () => Date.now(),
  random: () => Math.random(),
});

registerSessionEffects({
  signedOut: () => assetNotesStore.getState().reset(),
  userChanged: () => assetNotesStore.getState().reset(),
});
