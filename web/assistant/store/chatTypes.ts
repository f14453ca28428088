/** The chat's tabs and messages. */
import type { AssetRef } from '../../market';
import type { FailureReason } from '../protocol/failureReason';
import type { AnswerMetadata, CtaRecord, SourceRecord, ToolStep } from '../protocol/types';

/**
 * How an answer ended when it did not complete: stopped by the user, interrupted (the stream
 * ended early or the server reported an error after text), or failed before any text.
 */
export type AnswerOutcome = 'stopped' | 'interrupted' | 'failed';

export interface MessageAttachment {
  id: string;
  filename: string;
  pageCount: number | null;
  mimeType: string;
}

export interface ChatMessage {
  id: string;
  /** The former local id once the server's id replaced it; the display key. */
  clientId?: string;
  role: 'user' | 'assistant';
  content: string;
  timestamp: number;
  isStreaming?: boolean;
  /** User messages: a short label shown instead of the content. */
  displayLabel?: string;
  /** User messages: hidden text sent to the model instead of the content. */
  llmContent?: string;
  /** User messages: the tab's context assets at send time. */
  context?: AssetRef[];
  attachments?: MessageAttachment[];
  /** User messages: the id the question's stream carries, reused by every attempt of that stream. */
  requestId?: string;
  toolSteps?: ToolStep[];
  metadata?: AnswerMetadata;
  chartData?: Record<string, unknown>;
  sources?: SourceRecord[];
  disclaimer?: string;
  cta?: CtaRecord;
  suggestions?: string[];
  /** Answers that did not complete. */
  outcome?: AnswerOutcome;
  /** Answers with outcome `failed`: why. */
  failureReason?: FailureReason;
}

export type DocumentStatus = 'PROCESSING' | 'READY' | 'FAILED';

export interface PendingDocument {
  id: string;
  filename: string;
  mimeType: string;
  sizeBytes: number;
  status: DocumentStatus;
  pageCount: number | null;
  errorMessage: string | null;
  createdAt: string;
  expiresAt: string;
  origin: 'upload' | 'recent';
}

export type ChatDraft =
  | { kind: 'ordinary'; text: string; discardedResearch?: boolean }
  | { kind: 'research'; text: string; selection: unknown };

export interface ChatTab {
  id: string;
  conversationId: string | null;
  title: string;
  messages: ChatMessage[];
  isStreaming: boolean;
  currentContext: AssetRef[];
  abortController: AbortController | null;
  suggestions: string[];
  streamStartedAt: number;
  lastEventAt: number;
  /** Identifies the running stream; events of any other stream are ignored. */
  streamId: string | null;
  /** Whether the running stream is a Deep Search question. */
  streamDeepSearch: boolean;
  pendingAttachments: PendingDocument[];
  recentDocuments: { kind: 'closed' } | { kind: string; [key: string]: unknown };
  checkingDocuments: boolean;
  documentError: null | 'search' | 'unavailable';
  draft: ChatDraft;
}

export const FRESH_TAB_TITLE = 'New Chat';

export function emptyDraft(): ChatDraft {
  return { kind: 'ordinary', text: '' };
}

/** An answer whose failure is shown as an error line; never rated, never sent back to the model. */
export function isFailedAnswer(message: ChatMessage): boolean {
  return message.role === 'assistant' && message.outcome === 'failed';
}

/** A finished answer that may be copied, rated and reported. */
export function isRateableAnswer(message: ChatMessage): boolean {
  return message.role === 'assistant' && !message.isStreaming && message.content !== '' && message.outcome !== 'failed';
}
