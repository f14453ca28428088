/**
 * Builds what a question sends: the outgoing text (context prefix, persona hint), the history and
 * the request body of the chat endpoint or of the Deep Search endpoint. Absent fields are left out
 * of the body rather than sent as null.
 */
import type { AssetRef } from '../../market';
import { extractSymbols, normalizeSymbol } from './symbols';
import type { ChatMode, Persona } from './types';

export const CHAT_STREAM_PATH = '/chat/stream';
export const DEEP_RESEARCH_PATH = '/chat/deep-research';

export const PERSONA_HINTS: Readonly<Record<Persona, string>> = {
  analyst: '[Persona: analyst — bullets densos, sources visibles, valuation-first]',
  trader: '[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]',
  pm: '[Persona: PM — risk-adjusted, position-sizing, correlation-aware]',
};

const ON_SCREEN_STATE = '[ON_SCREEN STATE';

export interface HistoryMessage {
  role: 'user' | 'assistant';
  content: string;
  /** Hidden text sent to the model instead of `content`. */
  llmContent?: string;
  /** A failed answer never reaches the model. */
  excludeFromHistory?: boolean;
}

export interface WireMessage {
  role: 'user' | 'assistant';
  content: string;
}

/**
 * The context belongs to the question when the question names no symbol, or names at least one
 * of the context assets.
 */
export function contextIsRelevant(question: string, context: readonly AssetRef[]): boolean {
  const mentioned = extractSymbols(question);
  if (mentioned.size === 0) return true;
  return context.some((asset) => mentioned.has(normalizeSymbol(asset.symbol)));
}

export function contextPrefix(context: readonly AssetRef[]): string {
  const assets = context.map((a) => `${a.symbol} (${a.type})`).join(' and ');
  return context.length === 1 ? `[Context: ${assets}]` : `[Compare assets: ${assets}]`;
}

/** Removes the first paragraph, up to and including the first blank line. */
function dropFirstParagraph(text: string): string {
  const end = text.indexOf('\n\n');
  return end === -1 ? '' : text.slice(end + 2);
}

/**
 * A state block written for one of the context assets (an asset panel's analysis) belongs to the
 * question whatever symbols its lines happen to name; the symbol is read from its header,
 * "[ON_SCREEN STATE for 0700.HK (STOCK) — …".
 */
function stateBlockOfContext(question: string, context: readonly AssetRef[]): boolean {
  if (!question.startsWith(ON_SCREEN_STATE)) return false;
  const header = /^\[ON_SCREEN STATE for (\S+) \(/.exec(question);
  if (!header) return false;
  const symbol = normalizeSymbol(header[1] as string);
  return context.some((asset) => normalizeSymbol(asset.symbol) === symbol);
}

/** The text of the new question as the model receives it. */
export function composeOutgoingText(question: string, context: readonly AssetRef[], persona: Persona | null): string {
  let text = question;
  if (context.length > 0) {
    if (stateBlockOfContext(question, context) || contextIsRelevant(question, context)) text = `${contextPrefix(context)}\n\n${question}`;
    else if (question.startsWith(ON_SCREEN_STATE)) text = dropFirstParagraph(question);
  }
  if (persona) text = `${text}\n\n${PERSONA_HINTS[persona]}`;
  return text;
}

/** Earlier messages as sent: hidden text preferred, empty and failed entries dropped. */
export function historyEntries(messages: readonly HistoryMessage[]): WireMessage[] {
  const entries: WireMessage[] = [];
  for (const message of messages) {
    if (message.excludeFromHistory) continue;
    const content = message.role === 'user' && message.llmContent ? message.llmContent : message.content;
    if (content === '') continue;
    entries.push({ role: message.role, content });
  }
  return entries;
}

export interface QuestionInput {
  history: readonly HistoryMessage[];
  /** The visible question, trimmed. */
  text: string;
  llmContent?: string;
  context: readonly AssetRef[];
  persona: Persona | null;
  mode: ChatMode;
  useSearch: boolean;
  conversationId: string | null;
  forceAgent?: string;
  attachmentIds?: readonly string[];
  /** The AI answer language. */
  locale: string;
  /** The interface language (Deep Search answers in it). */
  interfaceLocale: string;
  requestId: string;
}

export interface ChatRequest {
  path: typeof CHAT_STREAM_PATH | typeof DEEP_RESEARCH_PATH;
  body: Record<string, unknown>;
}

export function buildChatRequest(input: QuestionInput): ChatRequest {
  const outgoing = composeOutgoingText(input.llmContent ?? input.text, input.context, input.persona);
  if (input.useSearch) {
    return {
      path: DEEP_RESEARCH_PATH,
      body: { query: outgoing, locale: input.interfaceLocale, requestId: input.requestId },
    };
  }
  const body: Record<string, unknown> = {
    messages: [...historyEntries(input.history), { role: 'user', content: outgoing }],
  };
  if (input.conversationId) body.conversationId = input.conversationId;
  body.useTools = true;
  body.useRAG = true;
  body.mode = input.mode;
  if (input.forceAgent) body.forceAgent = input.forceAgent;
  if (input.persona) body.persona = input.persona;
  if (input.attachmentIds && input.attachmentIds.length > 0) body.attachmentIds = [...input.attachmentIds];
  body.platform = 'vask';
  body.locale = input.locale;
  body.requestId = input.requestId;
  return { path: CHAT_STREAM_PATH, body };
}
