/**
 * The chat's way to the API server: conversation requests and the answer stream. A test can put
 * its own transport in place.
 */
import { apiClient } from '../../foundation/api/apiClient';
import type { StreamOptions } from '../../foundation/api/sseReader';
import { mapChatFrame, startsChatAnswer } from '../protocol/frameMapper';
import type { ChatRequest } from '../protocol/requestBody';
import type { StreamEvent } from '../protocol/types';

/** Waits before asking an unreachable server again; then the answer fails. */
export const UNREACHABLE_RETRY_DELAYS_MS: readonly number[] = [500, 1000];

export interface StreamHandlers {
  onEvent: (event: StreamEvent) => void;
  onError: (error: Error) => void;
  onEnd: () => void;
}

export interface ChatTransport {
  createConversation(assertScope: () => void): Promise<string | null>;
  listConversations(): Promise<unknown>;
  fetchConversation(id: string): Promise<unknown>;
  deleteConversation(id: string): Promise<void>;
  openStream(request: ChatRequest, requestId: string, handlers: StreamHandlers, assertScope: () => void): AbortController;
}

export const apiChatTransport: ChatTransport = {
  async createConversation(assertScope) {
    // A scoped post is never shared with another in-flight post: two tabs get two conversations.
    const reply = await apiClient.post<unknown>('/conversations', {}, assertScope);
    const id = reply !== null && typeof reply === 'object' ? (reply as { id?: unknown }).id : undefined;
    return typeof id === 'string' && id !== '' ? id : null;
  },
  listConversations() {
    return apiClient.get<unknown>('/conversations?page=1&limit=30');
  },
  fetchConversation(id) {
    return apiClient.get<unknown>(`/conversations/${encodeURIComponent(id)}`, { noStore: true });
  },
  async deleteConversation(id) {
    await apiClient.delete(`/conversations/${encodeURIComponent(id)}`);
  },
  openStream(request, requestId, handlers, assertScope) {
    // The request-id header lets the server de-duplicate a retried question.
    // A server that cannot be reached fails the question within about two seconds; a stream that
    // broke before its answer keeps the client's longer retries.
    const options: StreamOptions = {
      mapFrame: mapChatFrame,
      startsAnswer: startsChatAnswer,
      headers: { 'X-Request-Id': requestId },
      unreachableRetryDelaysMs: UNREACHABLE_RETRY_DELAYS_MS,
    };
    return apiClient.streamSSE(request.path, request.body, handlers.onEvent, handlers.onError, handlers.onEnd, assertScope, options);
  },
};

let current: ChatTransport = apiChatTransport;

export function chatTransport(): ChatTransport {
  return current;
}

export function setChatTransport(transport: ChatTransport): void {
  current = transport;
}
