/** Server conversations: the history list entries and the messages of one conversation. */
import { cutGraphemes } from '../../foundation/i18n/graphemes';
import { readStoredAnswer } from '../protocol/storedAnswer';
import type { ChatMessage } from './chatTypes';
import { TITLE_LIMIT, newMessageId } from './tabFactory';

export interface ConversationSummary {
  id: string;
  title?: string;
  lastMessage?: { content?: string };
  updatedAt?: string;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The list of a `/conversations` reply: `conversations`, or `data` when that is absent. */
export function readConversationList(reply: unknown): ConversationSummary[] | null {
  if (!isRecord(reply)) return null;
  const list = reply.conversations ?? reply.data;
  if (!Array.isArray(list)) return null;
  const summaries: ConversationSummary[] = [];
  for (const item of list) {
    if (!isRecord(item) || typeof item.id !== 'string' || item.id === '') continue;
    const summary: ConversationSummary = { id: item.id };
    if (typeof item.title === 'string') summary.title = item.title;
    if (isRecord(item.lastMessage) && typeof item.lastMessage.content === 'string') summary.lastMessage = { content: item.lastMessage.content };
    if (typeof item.updatedAt === 'string') summary.updatedAt = item.updatedAt;
    summaries.push(summary);
  }
  return summaries;
}

export interface ConversationDetail {
  id: string;
  title: string;
  messages: ChatMessage[];
  /** The follow-up chips of the last answer. */
  suggestions: string[];
}

/** A conversation's messages as chat messages: system entries dropped, questions and answers kept. */
export function readConversationDetail(reply: unknown, fallbackTitle: string): ConversationDetail | null {
  if (!isRecord(reply) || typeof reply.id !== 'string') return null;
  const messages: ChatMessage[] = [];
  for (const raw of Array.isArray(reply.messages) ? reply.messages : []) {
    if (!isRecord(raw) || raw.role === 'SYSTEM' || typeof raw.content !== 'string') continue;
    const created = typeof raw.createdAt === 'string' ? Date.parse(raw.createdAt) : NaN;
    const role = raw.role === 'USER' ? 'user' : 'assistant';
    const message: ChatMessage = {
      id: typeof raw.id === 'string' && raw.id !== '' ? raw.id : newMessageId(),
      role,
      content: raw.content,
      timestamp: Number.isNaN(created) ? Date.now() : created,
      ...(role === 'assistant' ? readStoredAnswer(raw, raw.content) : {}),
    };
    messages.push(message);
  }
  const first = messages[0] ? cutGraphemes(messages[0].content, TITLE_LIMIT).text : undefined;
  const title = typeof reply.title === 'string' && reply.title.trim() !== '' ? reply.title : first || fallbackTitle;
  const last = messages[messages.length - 1];
  const suggestions = last?.role === 'assistant' ? (last.suggestions ?? []) : [];
  return { id: reply.id, title, messages, suggestions };
}

/** The text a history row shows for a conversation. */
export function conversationRowTitle(summary: ConversationSummary, fallback: string): string {
  if (summary.title && summary.title.trim() !== '') return summary.title;
  if (summary.lastMessage?.content && summary.lastMessage.content.trim() !== '') return summary.lastMessage.content;
  return fallback;
}
