/** The server's conversation history: the list, opening one as a tab, deleting one. */
import { translate } from '../../../foundation/i18n/translate';
import type { ChatOps } from '../chatOps';
import { chatTransport } from '../chatTransport';
import { readConversationDetail, readConversationList, type ConversationSummary } from '../conversations';
import { FRESH_TAB_TITLE, type ChatTab } from '../chatTypes';
import { freshTab } from '../tabFactory';

/** A tab nothing was done in yet: no question, no conversation, no draft, no documents. */
function isUntouched(tab: ChatTab): boolean {
  return (
    tab.title === FRESH_TAB_TITLE &&
    tab.messages.length === 0 &&
    tab.conversationId === null &&
    !tab.isStreaming &&
    tab.draft.text.trim() === '' &&
    tab.pendingAttachments.length === 0 &&
    tab.currentContext.length === 0
  );
}

export interface HistorySlice {
  conversations: ConversationSummary[];
  conversationsLoading: boolean;
  historyOpen: boolean;
  loadConversations(): Promise<void>;
  loadConversation(conversationId: string): Promise<void>;
  removeConversation(conversationId: string): Promise<void>;
  toggleHistory(): void;
}

export function historySlice({ set, get }: ChatOps): Omit<HistorySlice, 'conversations' | 'conversationsLoading' | 'historyOpen'> {
  return {
    async loadConversations() {
      set({ conversationsLoading: true });
      try {
        const list = readConversationList(await chatTransport().listConversations());
        set(list ? { conversations: list, conversationsLoading: false } : { conversationsLoading: false });
      } catch {
        set({ conversationsLoading: false });
      }
    },

    async loadConversation(conversationId) {
      const open = get().tabs.find((t) => t.conversationId === conversationId);
      if (open) {
        set({ activeTabId: open.id, historyOpen: false });
        return;
      }
      let detail;
      try {
        detail = readConversationDetail(await chatTransport().fetchConversation(conversationId), translate('assistant.conversation'));
      } catch {
        return;
      }
      if (!detail) return;
      // Opened twice while the first fetch was running: keep the tab that arrived first.
      const already = get().tabs.find((t) => t.conversationId === conversationId);
      if (already) {
        set({ activeTabId: already.id, historyOpen: false });
        return;
      }
      const opened = freshTab({ conversationId, title: detail.title, messages: detail.messages, suggestions: detail.suggestions });
      set((state) => {
        // An untouched "New Chat" tab (the shown one first) takes the conversation instead of a new tab.
        const active = state.tabs.find((t) => t.id === state.activeTabId);
        const spare = active && isUntouched(active) ? active : state.tabs.find(isUntouched);
        if (!spare) return { tabs: [...state.tabs, opened], activeTabId: opened.id, historyOpen: false };
        const tab = { ...opened, id: spare.id };
        return { tabs: state.tabs.map((t) => (t.id === spare.id ? tab : t)), activeTabId: tab.id, historyOpen: false };
      });
    },

    async removeConversation(conversationId) {
      try {
        await chatTransport().deleteConversation(conversationId);
      } catch {
        return;
      }
      set((state) => ({ conversations: state.conversations.filter((c) => c.id !== conversationId) }));
      for (const tab of get().tabs.filter((t) => t.conversationId === conversationId)) get().closeTab(tab.id);
    },

    toggleHistory() {
      const open = !get().historyOpen;
      set({ historyOpen: open });
      if (open) void get().loadConversations();
    },
  };
}
