/** Fresh tabs and messages, and the ids they carry. */
import { cutGraphemes } from '../../foundation/i18n/graphemes';
import { FRESH_TAB_TITLE, emptyDraft, type ChatMessage, type ChatTab } from './chatTypes';

let tabCounter = 0;
let messageCounter = 0;

export function newTabId(now = Date.now()): string {
  tabCounter += 1;
  return `tab-${now}-${tabCounter}`;
}

export function newMessageId(now = Date.now()): string {
  messageCounter += 1;
  return `msg-${now}-${messageCounter}`;
}

export function newRequestId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `req-${Date.now()}-${Math.random().toString(36).slice(2, 12)}`;
}

export function freshTab(overrides: Partial<ChatTab> = {}): ChatTab {
  return {
    id: newTabId(),
    conversationId: null,
    title: FRESH_TAB_TITLE,
    messages: [],
    isStreaming: false,
    currentContext: [],
    abortController: null,
    suggestions: [],
    streamStartedAt: 0,
    lastEventAt: 0,
    streamId: null,
    streamDeepSearch: false,
    pendingAttachments: [],
    recentDocuments: { kind: 'closed' },
    checkingDocuments: false,
    documentError: null,
    draft: emptyDraft(),
    ...overrides,
  };
}

export function emptyAnswer(now: number): ChatMessage {
  return { id: newMessageId(now), role: 'assistant', content: '', timestamp: now, isStreaming: true, toolSteps: [] };
}

/** Longest title made from a question, in characters as the reader sees them. */
export const TITLE_LIMIT = 40;

/** A tab's title from its first question: the label or the text, cut to 40 characters (never inside one). */
export function titleFromQuestion(text: string): string {
  const { text: head, cut } = cutGraphemes(text.trim(), TITLE_LIMIT);
  return cut ? `${head}...` : head;
}
