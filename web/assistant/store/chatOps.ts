/**
 * What the chat store's slices share: finding and changing one tab, stopping its stream, and
 * starting over with one fresh tab.
 */
import type { StoreApi } from 'zustand';
import { reportResponse } from './chatAnalytics';
import { replaceTab } from './chatReducers';
import type { ChatState } from './chatStore';
import type { ChatTab } from './chatTypes';
import { endAnswer } from '../protocol/streamReducer';
import { freshTab } from './tabFactory';

export type ChatSet = StoreApi<ChatState>['setState'];
export type ChatGet = StoreApi<ChatState>['getState'];

export interface ChatOps {
  set: ChatSet;
  get: ChatGet;
  findTab(tabId: string): ChatTab | undefined;
  updateTab(tabId: string, change: (tab: ChatTab) => ChatTab): void;
  stopTab(tabId: string): void;
  resetTabs(): void;
}

export function abortQuietly(tab: ChatTab): void {
  try {
    tab.abortController?.abort();
  } catch {
    /* an abort never fails the caller */
  }
}

export function chatOps(set: ChatSet, get: ChatGet): ChatOps {
  const findTab = (tabId: string): ChatTab | undefined => get().tabs.find((t) => t.id === tabId);

  const updateTab = (tabId: string, change: (tab: ChatTab) => ChatTab): void => {
    set((state) => {
      const tabs = replaceTab(state.tabs, tabId, change);
      return tabs === state.tabs ? state : { tabs };
    });
  };

  const stopTab = (tabId: string): void => {
    const tab = findTab(tabId);
    if (!tab || !tab.isStreaming) return;
    abortQuietly(tab);
    const answer = tab.messages[tab.messages.length - 1];
    updateTab(tabId, (t) => endAnswer(t, 'stopped'));
    if (answer?.role === 'assistant') reportResponse(tab, answer, undefined, true, Date.now());
  };

  const resetTabs = (): void => {
    for (const tab of get().tabs) abortQuietly(tab);
    const tab = freshTab();
    set({ tabs: [tab], activeTabId: tab.id, conversations: [], conversationsLoading: false, historyOpen: false });
  };

  return { set, get, findTab, updateTab, stopTab, resetTabs };
}
