/**
 * The chat store: every tab with its messages, context and stream, the store-wide answer settings
 * and the conversation history. Its operations are how the rest of the terminal hands work to the
 * assistant (`newTab`, then `sendMessage` with a visible label and a hidden prompt).
 */
import { create } from 'zustand';
import { currentLocale } from '../../foundation/i18n/localeStore';
import { chatLocale } from '../../foundation/i18n/aiLanguage';
import { pickIn } from '../../foundation/i18n/inline';
import type { AssetRef } from '../../market';
import { failureReason } from '../protocol/failureReason';
import { buildChatRequest } from '../protocol/requestBody';
import { applyStreamEvent, endAnswer, failAnswer, type ReduceContext } from '../protocol/streamReducer';
import { isPersona, type ChatMode, type Persona, type StreamEvent } from '../protocol/types';
import { FALLBACK_SUGGESTION_TEXTS, TEXTS } from '../texts';
import { takeAgentHint } from './agentHint';
import { reportMessageSent, reportResponse, reportSetting } from './chatAnalytics';
import { chatTransport } from './chatTransport';
import { emptyDraft, isFailedAnswer, type ChatMessage, type ChatTab } from './chatTypes';
import { readConversationDetail, readConversationList, type ConversationSummary } from './conversations';
import { emptyAnswer, freshTab, newMessageId, newRequestId, titleFromQuestion } from './tabFactory';
import { loadChatMode, loadChatOwner, loadSavedTabs, saveChatMode, saveChatOwner, saveTabs } from './tabPersistence';

export type SubmitResult = { ok: true } | { ok: false; reason: 'not-ready' | 'identity' | 'too-long' };

export interface ChatState {
  tabs: ChatTab[];
  activeTabId: string;
  chatMode: ChatMode;
  useSearch: boolean;
  persona: Persona | null;
  conversations: ConversationSummary[];
  conversationsLoading: boolean;
  historyOpen: boolean;

  newTab(): void;
  newConversation(): void;
  closeTab(tabId: string): void;
  switchTab(tabId: string): void;
  activeTab(): ChatTab;
  setDraft(tabId: string, text: string): void;
  submitDraft(): SubmitResult;
  sendMessage(text: string, displayLabel?: string, hiddenText?: string): Promise<void>;
  retryMessage(): void;
  addSuggestion(text: string): void;
  clearSuggestions(): void;
  addContext(asset: AssetRef): void;
  removeContext(symbol: string): void;
  stopStreaming(): void;
  setChatMode(mode: ChatMode): void;
  setUseSearch(on: boolean): void;
  setPersona(persona: Persona | null): void;
  loadConversations(): Promise<void>;
  loadConversation(conversationId: string): Promise<void>;
  removeConversation(conversationId: string): Promise<void>;
  toggleHistory(): void;
  /** Sign-out: every stream aborted, one fresh tab, no history; nothing is saved until the next change. */
  reset(): void;
  /** The signed-in account; tabs saved for another account are dropped. */
  bindAccount(userId: string | null): void;
  /** The session changed under the running streams: they end where they are. */
  endAllStreams(): void;
}

const STREAM_CLOSED = 'Chat stream closed';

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

function replaceTab(tabs: readonly ChatTab[], tabId: string, change: (tab: ChatTab) => ChatTab): ChatTab[] {
  let changed = false;
  const next = tabs.map((tab) => {
    if (tab.id !== tabId) return tab;
    const updated = change(tab);
    if (updated !== tab) changed = true;
    return updated;
  });
  return changed ? next : (tabs as ChatTab[]);
}

function reduceContext(now: number): ReduceContext {
  const lang = currentLocale();
  const [a, b, c] = FALLBACK_SUGGESTION_TEXTS;
  return { now, fallbackTemplates: [pickIn(lang, a), pickIn(lang, b), pickIn(lang, c)] };
}

function abortQuietly(tab: ChatTab): void {
  try {
    tab.abortController?.abort();
  } catch {
    /* an abort never fails the caller */
  }
}

let accountOwner: string | null = loadChatOwner();

export const useChatStore = create<ChatState>()((set, get) => {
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

  /** Events of one stream, applied to its tab only while that stream is the tab's current one. */
  const streamHandlers = (tabId: string, streamId: string, deepSearch: boolean) => ({
    onEvent(event: StreamEvent) {
      const tab = findTab(tabId);
      if (!tab || tab.streamId !== streamId) return;
      const now = Date.now();
      const result = applyStreamEvent(tab, event, reduceContext(now));
      if (result.tab !== tab) updateTab(tabId, () => result.tab);
      if (result.completion) {
        const answer = result.tab.messages[result.tab.messages.length - 1];
        if (answer) reportResponse(tab, answer, result.completion.agentUsed, false, now);
        void get().loadConversations();
      }
    },
    onError(error: Error) {
      const tab = findTab(tabId);
      if (!tab || tab.streamId !== streamId) return;
      console.warn('[Vask:chat] the answer stream failed:', error.message);
      updateTab(tabId, (t) => failAnswer(t, failureReason(error, deepSearch)));
    },
    onEnd() {
      const tab = findTab(tabId);
      if (!tab || tab.streamId !== streamId) return;
      updateTab(tabId, (t) => endAnswer(t, 'ended'));
    },
  });

  const scopeOf = (tabId: string, streamId: string) => () => {
    const tab = findTab(tabId);
    if (!tab || tab.streamId !== streamId) throw new DOMException(STREAM_CLOSED, 'AbortError');
  };

  /** Creates the tab's server conversation; a failure leaves the question to go without one. */
  const ensureConversation = async (tabId: string, streamId: string): Promise<string | null> => {
    const tab = findTab(tabId);
    if (!tab) return null;
    if (tab.conversationId) return tab.conversationId;
    try {
      const id = await chatTransport().createConversation(scopeOf(tabId, streamId));
      if (id) updateTab(tabId, (t) => (t.conversationId ? t : { ...t, conversationId: id }));
      return findTab(tabId)?.conversationId ?? id;
    } catch {
      return null;
    }
  };

  interface Question {
    text: string;
    displayLabel?: string;
    hiddenText?: string;
    /** A retried question keeps its id, so the server stores it once and answers it afresh. */
    requestId?: string;
  }

  const send = async ({ text, displayLabel, hiddenText, requestId: retriedId }: Question): Promise<void> => {
    const state = get();
    const tab = state.activeTab();
    const trimmed = text.trim();
    if (tab.isStreaming || tab.checkingDocuments || trimmed === '') return;

    const { chatMode, persona, useSearch } = state;
    const now = Date.now();
    const requestId = retriedId ?? newRequestId();
    const streamId = `stream-${requestId}`;
    const label = displayLabel?.trim() || undefined;
    const hidden = hiddenText !== undefined && hiddenText !== trimmed && hiddenText.trim() !== '' ? hiddenText : undefined;

    const question: ChatMessage = { id: newMessageId(now), role: 'user', content: trimmed, timestamp: now, requestId };
    if (tab.currentContext.length > 0) question.context = tab.currentContext.map((a) => ({ ...a }));
    if (label) question.displayLabel = label;
    if (hidden) question.llmContent = hidden;
    const history = tab.messages.map((m) => ({ ...m, excludeFromHistory: isFailedAnswer(m) }));
    const isFirst = tab.messages.length === 0;

    reportMessageSent({ tab, text: trimmed, chatMode, useSearch, persona });
    // The question shows at once; the tab counts as streaming from here, so it cannot be sent twice.
    updateTab(tab.id, (t) => ({
      ...t,
      messages: [...t.messages, question, emptyAnswer(now)],
      isStreaming: true,
      streamId,
      streamDeepSearch: useSearch,
      abortController: null,
      suggestions: [],
      streamStartedAt: now,
      lastEventAt: now,
      pendingAttachments: [],
      checkingDocuments: false,
      documentError: null,
      title: isFirst ? titleFromQuestion(label ?? trimmed) : t.title,
    }));

    const forceAgent = takeAgentHint(now);
    const conversationId = useSearch ? null : await ensureConversation(tab.id, streamId);
    const current = findTab(tab.id);
    if (!current || current.streamId !== streamId) return;

    const request = buildChatRequest({
      history,
      text: trimmed,
      ...(hidden ? { llmContent: hidden } : {}),
      context: current.currentContext,
      persona,
      mode: chatMode,
      useSearch,
      conversationId: conversationId ?? current.conversationId,
      ...(forceAgent ? { forceAgent } : {}),
      locale: chatLocale(currentLocale()),
      interfaceLocale: currentLocale(),
      requestId,
    });
    const controller = chatTransport().openStream(request, requestId, streamHandlers(tab.id, streamId, useSearch), scopeOf(tab.id, streamId));
    updateTab(tab.id, (t) => (t.streamId === streamId ? { ...t, abortController: controller } : t));
  };

  const resetTabs = (): void => {
    for (const tab of get().tabs) abortQuietly(tab);
    const tab = freshTab();
    set({ tabs: [tab], activeTabId: tab.id, conversations: [], conversationsLoading: false, historyOpen: false });
  };

  return {
    ...initialState(),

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

    submitDraft() {
      const tab = get().activeTab();
      const text = tab.draft.text;
      const processing = tab.pendingAttachments.some((d) => d.status === 'PROCESSING');
      if (tab.isStreaming || tab.checkingDocuments || text.trim() === '' || processing) return { ok: false, reason: 'not-ready' };
      updateTab(tab.id, (t) => ({ ...t, draft: emptyDraft() }));
      void send({ text });
      return { ok: true };
    },

    sendMessage(text, displayLabel, hiddenText) {
      return send({ text, ...(displayLabel === undefined ? {} : { displayLabel }), ...(hiddenText === undefined ? {} : { hiddenText }) });
    },

    retryMessage() {
      const tab = get().activeTab();
      if (tab.isStreaming) return;
      const messages = tab.messages;
      const answer = messages[messages.length - 1];
      const question = messages[messages.length - 2];
      if (!answer || answer.role !== 'assistant' || !question || question.role !== 'user') return;
      updateTab(tab.id, (t) => ({ ...t, messages: t.messages.slice(0, -2) }));
      void send({
        text: question.content,
        ...(question.displayLabel ? { displayLabel: question.displayLabel } : {}),
        ...(question.llmContent ? { hiddenText: question.llmContent } : {}),
        ...(question.requestId ? { requestId: question.requestId } : {}),
      });
    },

    addSuggestion(text) {
      void send({ text });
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

    stopStreaming() {
      stopTab(get().activeTabId);
    },

    setChatMode(mode) {
      if (mode !== 'fast' && mode !== 'deep') return;
      saveChatMode(mode);
      if (get().chatMode !== mode) reportSetting('mode_toggled', mode);
      set({ chatMode: mode });
    },

    setUseSearch(on) {
      if (get().useSearch !== on) reportSetting('search_toggled', on);
      set({ useSearch: on });
    },

    setPersona(persona) {
      if (persona !== null && !isPersona(persona)) return;
      if (get().persona !== persona) reportSetting('persona_changed', persona);
      set({ persona });
    },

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
        detail = readConversationDetail(await chatTransport().fetchConversation(conversationId), pickIn(currentLocale(), TEXTS.conversation));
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
      const tab = freshTab({ conversationId, title: detail.title, messages: detail.messages });
      set((state) => ({ tabs: [...state.tabs, tab], activeTabId: tab.id, historyOpen: false }));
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

    endAllStreams() {
      set((state) => {
        let changed = false;
        const tabs = state.tabs.map((tab) => {
          if (!tab.isStreaming) return tab;
          changed = true;
          abortQuietly(tab);
          return endAnswer(tab, 'ended');
        });
        return changed ? { tabs } : state;
      });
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

/** The active tab, for components. */
export function selectActiveTab(state: ChatState): ChatTab {
  return state.tabs.find((t) => t.id === state.activeTabId) ?? (state.tabs[0] as ChatTab);
}
