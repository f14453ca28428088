/**
 * Asking and answering: sending a question (or a retry, or a suggestion) as a new stream on the
 * active tab, applying the stream's events to its tab, and stopping streams.
 */
import { isNetworkFailure } from '../../../foundation/api/errors';
import { chatLocale } from '../../../foundation/i18n/aiLanguage';
import { currentLocale } from '../../../foundation/i18n/localeStore';
import { translate } from '../../../foundation/i18n/translate';
import { failureReason } from '../../protocol/failureReason';
import { buildChatRequest } from '../../protocol/requestBody';
import { applyStreamEvent, endAnswer, failAnswer, type ReduceContext } from '../../protocol/streamReducer';
import type { StreamEvent } from '../../protocol/types';
import { takeAgentHint } from '../agentHint';
import { reportMessageSent, reportResponse } from '../chatAnalytics';
import { abortQuietly, type ChatOps } from '../chatOps';
import { chatTransport } from '../chatTransport';
import { emptyDraft, isFailedAnswer, type ChatMessage } from '../chatTypes';
import { emptyAnswer, newMessageId, newRequestId, titleFromQuestion } from '../tabFactory';

export type SubmitResult = { ok: true } | { ok: false; reason: 'not-ready' | 'identity' | 'too-long' };

export interface SendingSlice {
  submitDraft(): SubmitResult;
  sendMessage(text: string, displayLabel?: string, hiddenText?: string): Promise<void>;
  retryMessage(): void;
  addSuggestion(text: string): void;
  stopStreaming(): void;
  /** The session changed under the running streams: they end where they are. */
  endAllStreams(): void;
}

const STREAM_CLOSED = 'Chat stream closed';

function reduceContext(now: number): ReduceContext {
  const template = (key: string) => translate(`assistant.fallbackSuggestions.${key}`);
  return { now, fallbackTemplates: [template('alert'), template('watchlist'), template('peers')] };
}

export function sendingSlice({ set, get, findTab, updateTab, stopTab }: ChatOps): SendingSlice {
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

  /**
   * Creates the tab's server conversation. A refusal leaves the question to go without one; a
   * server that could not be reached at all is returned as `unreachable`, since the question
   * could not reach it either.
   */
  const ensureConversation = async (tabId: string, streamId: string): Promise<string | null | { unreachable: unknown }> => {
    const tab = findTab(tabId);
    if (!tab) return null;
    if (tab.conversationId) return tab.conversationId;
    try {
      const id = await chatTransport().createConversation(scopeOf(tabId, streamId));
      if (id) updateTab(tabId, (t) => (t.conversationId ? t : { ...t, conversationId: id }));
      return findTab(tabId)?.conversationId ?? id;
    } catch (error) {
      return isNetworkFailure(error) ? { unreachable: error } : null;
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
    const conversation = useSearch ? null : await ensureConversation(tab.id, streamId);
    const current = findTab(tab.id);
    if (!current || current.streamId !== streamId) return;
    if (conversation !== null && typeof conversation === 'object') {
      console.warn('[Vask:chat] the server cannot be reached; the question was not sent');
      updateTab(tab.id, (t) => failAnswer(t, failureReason(conversation.unreachable, useSearch)));
      return;
    }
    const conversationId = conversation;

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

  return {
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

    stopStreaming() {
      stopTab(get().activeTabId);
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
}
