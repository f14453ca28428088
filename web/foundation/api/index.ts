export { apiClient, type ApiClient, type GetOptions, type DeleteOptions, type UploadOptions, type WriteOptions, type PostOptions } from './apiClient';
export { ApiError, OfflineError, NetworkFailureError, isNetworkFailure, isAbortError, SESSION_CHANGED_MESSAGE } from './errors';
export type { ApiMethod } from './errors';
export {
  captureSessionAssertion,
  advanceSessionGeneration,
  finishHandOver,
  isHandOverPending,
  currentSessionGeneration,
  onSessionChange,
  type SessionAssertion,
} from './sessionGeneration';
export { installTokenHooks, type TokenHooks } from './tokenHooks';
export { refreshSession, forceSignOut } from './tokenRefresh';
export { shellFetch, webFetch } from './shellFetch';
export { requestJson, HttpStatusError, TIMEOUT_MESSAGE } from './directRequest';
export { AUTH_LOGOUT_EVENT, AUTH_SUCCEEDED_EVENT } from './authEvents';
export { redactVendorNames, mentionsVendor, replaceVendorError, scrubSources, newsTitleOrFallback } from './vendorRedaction';
export { displayableDetail } from './errorDetail';
export type { StreamFrame, FrameMapper, StreamOptions } from './sseReader';
