/** The chat store operations the window's shortcuts use. */
import { useChatStore } from '../../assistant';

export const FOCUS_CHAT_DELAY_MS = 30;

export function stopStreamingAnswer(): void {
  useChatStore.getState().stopStreaming();
}

export function openNewChatTab(): void {
  useChatStore.getState().newTab();
}
