/**
 * The chat store: every tab with its messages, context and stream, the store-wide answer settings
 * and the conversation history. Its operations are how the rest of the terminal hands work to the
 * assistant (`newTab`, then `sendMessage` with a visible label and a hidden prompt).
 *
 * The store is put together from slices (`slices/`), each owning its fields and operations; the
 * account binding and the saving of tabs live here.
 */
import { create } from 'zustand';
import { chatOps } from './chatOps';
import { loadChatMode, loadChatOwner, loadSavedTabs, saveChatOwner, saveTabs } from './tabPersistence';
import { historySlice, type HistorySlice } from './slices/historySlice';
import { sendingSlice, type SendingSlice } from './slices/sendingSlice';
import { settingsSlice, type SettingsSlice } from './slices/settingsSlice';
import { tabsSlice, type TabsSlice } from './slices/tabsSlice';

export type { SubmitResult } from './slices/sendingSlice';
export { selectActiveTab } from './chatSelectors';

export interface AccountSlice {
  /** Sign-out: every stream aborted, one fresh tab, no history; nothing is saved until the next change. */
  reset(): void;
  /** The signed-in account; tabs saved for another account are dropped. */
  bindAccount(userId: string | null): void;
}

export type ChatState = TabsSlice & SendingSlice & SettingsSlice & HistorySlice & AccountSlice;

function initialState(): Pick<ChatState, 'tabs' | 'activeTabId' | 'chatMode' | 'useSearch' | 'persona' | 'conversations' | 'conversationsLoading' | 'historyOpen'> {
  const { tabs, activeTabId } = loadSavedTabs();
  return {
    tabs,
    activeTabId,
    chatMode: loadChatMode(),
    useSearch: false,
    persona: null,
    conversations: [],
    conversationsLoading: false,
    historyOpen: false,
  };
}

let accountOwner: string | null = loadChatOwner();

export const useChatStore = create<ChatState>()((set, get) => {
  const ops = chatOps(set, get);
  const { resetTabs } = ops;

  return {
    ...initialState(),
    ...tabsSlice(ops),
    ...sendingSlice(ops),
    ...settingsSlice(ops),
    ...historySlice(ops),

    reset() {
      resetTabs();
    },

    bindAccount(userId) {
      if (!userId || accountOwner === userId) return;
      const switched = accountOwner !== null;
      accountOwner = userId;
      saveChatOwner(userId);
      if (!switched) return;
      // Another account's tabs are dropped in memory and in storage at once.
      resetTabs();
      cancelPendingSave();
      const { tabs, activeTabId } = get();
      saveTabs(tabs, activeTabId);
    },
  };
});

// ---- Saving: half a second after the last change, never while a tab streams. ----

export const SAVE_DELAY_MS = 500;
let saveTimer: ReturnType<typeof setTimeout> | null = null;
let skipNextSave = false;

function cancelPendingSave(): void {
  if (saveTimer !== null) clearTimeout(saveTimer);
  saveTimer = null;
}

useChatStore.subscribe((state, previous) => {
  if (state.tabs === previous.tabs && state.activeTabId === previous.activeTabId) return;
  cancelPendingSave();
  if (skipNextSave) {
    skipNextSave = false;
    return;
  }
  if (state.tabs.some((t) => t.isStreaming)) return;
  saveTimer = setTimeout(() => {
    saveTimer = null;
    const { tabs, activeTabId } = useChatStore.getState();
    saveTabs(tabs, activeTabId);
  }, SAVE_DELAY_MS);
});

/** Sign-out: the session store has already removed the saved tabs; nothing may write them back. */
export function resetChatForSignOut(): void {
  cancelPendingSave();
  skipNextSave = true;
  accountOwner = null;
  useChatStore.getState().reset();
}
