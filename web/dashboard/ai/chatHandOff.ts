/** The page's chat hand-off: the assistant's chat store and agent hint, the shell's chat column. */
import { setAgentHint, useChatStore } from '../../assistant';
import { useShellLayoutStore } from '../../workspace';
import type { ChatHandOff } from './sendQuickPrompt';

export const pageChat: ChatHandOff = {
  setAgentHint,
  isChatCollapsed: () => useShellLayoutStore.getState().chatCollapsed,
  toggleChat: () => useShellLayoutStore.getState().toggleChat(),
  newTab: () => useChatStore.getState().newTab(),
  sendMessage: (text, label, hidden) => useChatStore.getState().sendMessage(text, label, hidden),
  now: () => Date.now(),
};
