/**
 * Tabs kept in local storage so they survive a restart. Only what is worth restoring is saved:
 * no drafts, documents, hidden prompts or stream state. Reading tolerates anything: a broken or
 * foreign value gives one fresh tab, a broken message is left out, and storage errors are ignored.
 */
import type { AssetRef } from '../../market';
import { readContextAssets } from '../protocol/contextAsset';
import type { ChatMode } from '../protocol/types';
import { closeRunningSteps } from '../protocol/streamReducer';
import { CHAT_KEYS } from '../../foundation/storage/keys';
import { readString, writeJson, writeString } from '../../foundation/storage/storage';
import { emptyDraft, type ChatMessage, type ChatTab } from './chatTypes';
import { freshTab } from './tabFactory';

const SAVED_MESSAGE_FIELDS = [
  'id',
  'role',
  'content',
  'timestamp',
  'chartData',
  'metadata',
  'toolSteps',
  'context',
  'displayLabel',
  'sources',
  'disclaimer',
  'outcome',
  'failureReason',
  'requestId',
] as const satisfies ReadonlyArray<keyof ChatMessage>;

export type SavedMessage = Pick<ChatMessage, (typeof SAVED_MESSAGE_FIELDS)[number]>;

export interface SavedTab {
  id: string;
  conversationId: string | null;
  title: string;
  messages: SavedMessage[];
  currentContext: AssetRef[];
  suggestions: string[];
}

function savedMessage(message: ChatMessage): SavedMessage {
  const saved: Record<string, unknown> = {};
  for (const field of SAVED_MESSAGE_FIELDS) if (message[field] !== undefined) saved[field] = message[field];
  return saved as unknown as SavedMessage;
}

export function toSavedTab(tab: ChatTab): SavedTab {
  return {
    id: tab.id,
    conversationId: tab.conversationId,
    title: tab.title,
    messages: tab.messages.filter((m) => m.content !== '' || (m.toolSteps?.length ?? 0) > 0).map(savedMessage),
    currentContext: tab.draft.kind === 'research' ? [] : tab.currentContext,
    suggestions: tab.suggestions,
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function restoreMessage(raw: unknown): ChatMessage | null {
  if (!isRecord(raw)) return null;
  if (typeof raw.id !== 'string' || (raw.role !== 'user' && raw.role !== 'assistant') || typeof raw.content !== 'string') return null;
  const message: ChatMessage = {
    id: raw.id,
    role: raw.role,
    content: raw.content,
    timestamp: typeof raw.timestamp === 'number' ? raw.timestamp : 0,
  };
  if (typeof raw.displayLabel === 'string') message.displayLabel = raw.displayLabel;
  if (typeof raw.disclaimer === 'string') message.disclaimer = raw.disclaimer;
  if (isRecord(raw.metadata)) message.metadata = raw.metadata;
  if (isRecord(raw.chartData)) message.chartData = raw.chartData;
  if (Array.isArray(raw.context)) message.context = readContextAssets(raw.context);
  if (Array.isArray(raw.sources)) {
    message.sources = raw.sources.filter((s): s is { url: string; title?: string } => isRecord(s) && typeof s.url === 'string');
  }
  if (Array.isArray(raw.toolSteps)) {
    const steps = raw.toolSteps.filter((s): s is NonNullable<ChatMessage['toolSteps']>[number] => isRecord(s) && typeof s.tool === 'string');
    message.toolSteps = closeRunningSteps(steps) ?? steps;
  }
  if (raw.outcome === 'stopped' || raw.outcome === 'interrupted' || raw.outcome === 'failed') message.outcome = raw.outcome;
  if (typeof raw.requestId === 'string' && raw.requestId !== '') message.requestId = raw.requestId;
  if (typeof raw.failureReason === 'string') message.failureReason = raw.failureReason as ChatMessage['failureReason'];
  return message;
}

function restoreTab(raw: unknown): ChatTab | null {
  if (!isRecord(raw) || typeof raw.id !== 'string' || raw.id === '') return null;
  const messages = Array.isArray(raw.messages) ? raw.messages.map(restoreMessage).filter((m): m is ChatMessage => m !== null) : [];
  return freshTab({
    id: raw.id,
    conversationId: typeof raw.conversationId === 'string' && raw.conversationId !== '' ? raw.conversationId : null,
    title: typeof raw.title === 'string' && raw.title !== '' ? raw.title : freshTab().title,
    messages,
    currentContext: Array.isArray(raw.currentContext) ? readContextAssets(raw.currentContext) : [],
    suggestions: Array.isArray(raw.suggestions) ? raw.suggestions.filter((s): s is string => typeof s === 'string') : [],
    draft: emptyDraft(),
  });
}

export interface RestoredTabs {
  tabs: ChatTab[];
  activeTabId: string;
}

/** Tabs from their saved JSON text; one fresh tab when nothing usable is there. */
export function restoreTabs(savedTabs: string | null, savedActive: string | null): RestoredTabs {
  let parsed: unknown = null;
  try {
    parsed = savedTabs === null ? null : JSON.parse(savedTabs);
  } catch {
    parsed = null;
  }
  const seen = new Set<string>();
  const tabs = Array.isArray(parsed)
    ? parsed.map(restoreTab).filter((t): t is ChatTab => t !== null && !seen.has(t.id) && Boolean(seen.add(t.id)))
    : [];
  if (tabs.length === 0) {
    const tab = freshTab();
    return { tabs: [tab], activeTabId: tab.id };
  }
  const active = tabs.some((t) => t.id === savedActive) ? (savedActive as string) : (tabs[0] as ChatTab).id;
  return { tabs, activeTabId: active };
}

export function loadSavedTabs(): RestoredTabs {
  return restoreTabs(readString(CHAT_KEYS.chatTabs), readString(CHAT_KEYS.chatActiveTab));
}

export function saveTabs(tabs: readonly ChatTab[], activeTabId: string): void {
  writeJson(CHAT_KEYS.chatTabs, tabs.map(toSavedTab));
  writeString(CHAT_KEYS.chatActiveTab, activeTabId);
}

export function loadChatMode(): ChatMode {
  return readString(CHAT_KEYS.chatMode) === 'deep' ? 'deep' : 'fast';
}

export function saveChatMode(mode: ChatMode): void {
  writeString(CHAT_KEYS.chatMode, mode);
}

export function loadChatOwner(): string | null {
  return readString(CHAT_KEYS.chatOwner);
}

export function saveChatOwner(userId: string): void {
  writeString(CHAT_KEYS.chatOwner, userId);
}
