/** The page's chat hand-off: the assistant's chat store and agent hint, the shell's chat column. */
import type { ChatHandOff } from './sendQuickPrompt';

/** Loaded on first use (the main screen has both modules already). */
export async function loadPageChat(): Promise<ChatHandOff> {
  const [{ setAgentHint, useChatStore }, { useShellLayoutStore }] = await Promise.all([import('../../assistant'), import('../../workspace')]);
  return {
    setAgentHint,
    isChatCollapsed: () => useShellLayoutStore.getState().chatCollapsed,
    toggleChat: () => useShellLayoutStore.getState().toggleChat(),
    newTab: () => useChatStore.getState().newTab(),
    sendMessage: (text, label, hidden) => useChatStore.getState().sendMessage(text, label, hidden),
    now: () => Date.now(),
  };
}
