/** The assistant's public face: the chat store, and the chat column's code, loaded on demand. */
export { useChatStore } from './store/chatStore';
export { setAgentHint } from './store/agentHint';
export { setAnswerPinPort, type AnswerPinPort } from './store/answerPins';
/** The answers' sanitising markdown renderer, for other user-written markdown (asset notes). */
export { AnswerMarkdown } from './ui/AnswerMarkdown';

export function loadChatColumn() {
  return import('./ChatColumn');
}
