/** The assistant's public face: the chat store, and the chat column's code, loaded on demand. */
export { useChatStore } from './store/chatStore';
export { setAgentHint } from './store/agentHint';

export function loadChatColumn() {
  return import('./ChatColumn');
}
