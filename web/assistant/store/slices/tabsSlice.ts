/** The chat's tabs: opening, closing and switching them, and each tab's draft and context. */
import type { AssetRef } from '../../../market';
import type { ChatOps } from '../chatOps';
import { abortQuietly } from '../chatOps';
import type { ChatTab } from '../chatTypes';
import { freshTab } from '../tabFactory';

export interface TabsSlice {
  tabs: ChatTab[];
  activeTabId: string;
  newTab(): void;
  newConversation(): void;
  closeTab(tabId: string): void;
  switchTab(tabId: string): void;
  activeTab(): ChatTab;
  setDraft(tabId: string, text: string): void;
  clearSuggestions(): void;
  addContext(asset: AssetRef): void;
  removeContext(symbol: string): void;
}

export function tabsSlice({ set, get, findTab, updateTab, stopTab }: ChatOps): Omit<TabsSlice, 'tabs' | 'activeTabId'> {
  return {
    newTab() {
      stopTab(get().activeTabId);
      const tab = freshTab();
      set((state) => ({ tabs: [...state.tabs, tab], activeTabId: tab.id, historyOpen: false }));
    },

    newConversation() {
      get().newTab();
    },

    closeTab(tabId) {
      const state = get();
      const index = state.tabs.findIndex((t) => t.id === tabId);
      if (index === -1) return;
      abortQuietly(state.tabs[index] as ChatTab);
      let tabs = state.tabs.filter((t) => t.id !== tabId);
      if (tabs.length === 0) tabs = [freshTab()];
      const activeTabId =
        state.activeTabId === tabId ? (tabs[Math.min(index, tabs.length - 1)] as ChatTab).id : state.activeTabId;
      set({ tabs, activeTabId });
    },

    switchTab(tabId) {
      if (!findTab(tabId)) return;
      set({ activeTabId: tabId, historyOpen: false });
    },

    activeTab() {
      const { tabs, activeTabId } = get();
      return tabs.find((t) => t.id === activeTabId) ?? (tabs[0] as ChatTab);
    },

    setDraft(tabId, text) {
      updateTab(tabId, (t) => (t.checkingDocuments ? t : { ...t, draft: { ...t.draft, text } }));
    },

    clearSuggestions() {
      updateTab(get().activeTabId, (t) => (t.suggestions.length === 0 ? t : { ...t, suggestions: [] }));
    },

    addContext(asset) {
      const symbol = asset.symbol.trim();
      if (symbol === '') return;
      updateTab(get().activeTabId, (t) =>
        t.currentContext.some((a) => a.symbol === symbol) ? t : { ...t, currentContext: [...t.currentContext, { ...asset, symbol }] },
      );
    },

    removeContext(symbol) {
      updateTab(get().activeTabId, (t) => {
        const next = t.currentContext.filter((a) => a.symbol !== symbol);
        return next.length === t.currentContext.length ? t : { ...t, currentContext: next };
      });
    },
  };
}
