/** Reading the chat store from components. */
import type { ChatTab } from './chatTypes';
import type { ChatState } from './chatStore';

/** The active tab, for components. */
export function selectActiveTab(state: ChatState): ChatTab {
  return state.tabs.find((t) => t.id === state.activeTabId) ?? (state.tabs[0] as ChatTab);
}
