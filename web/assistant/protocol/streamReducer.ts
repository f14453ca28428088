/**
 * What each stream event does to the tab that asked. The target is always the tab's last message,
 * and only when it is an answer; every applied event stamps the tab's `lastEventAt`. Pure: the
 * store feeds the tab in and keeps what comes out.
 */
import type { ChatMessage, ChatTab } from '../store/chatTypes';
import { cleanDisclaimer, cutDisclaimerFooter, isLeakedFailurePiece, isLeakedFullContent, scrubFinalText } from './answerText';
import {
  readCompletion,
  readCta,
  readDisclaimer,
  readRecord,
  readSources,
  readSuggestions,
  readToolStep,
  type ToolStepUpdate,
} from './eventRecords';
import { fallbackSuggestions, fallbackSymbol, type FallbackTemplates } from './fallbackSuggestions';
import type { FailureReason } from './failureReason';
import type { CompletionRecord, SourceRecord, StreamEvent, ToolStep, ToolStepStatus } from './types';

export interface ReduceContext {
  now: number;
  /** Localized templates for suggestions made when the server sent none. */
  fallbackTemplates: FallbackTemplates;
}

export interface ReduceResult {
  tab: ChatTab;
  /** The completion record when this event ended the answer. */
  completion?: CompletionRecord;
  /** A step that changed and belongs in the activity feed. */
  activityStep?: ToolStep;
}

function lastAnswer(tab: ChatTab): ChatMessage | null {
  const last = tab.messages[tab.messages.length - 1];
  return last && last.role === 'assistant' ? last : null;
}

function withLastMessage(tab: ChatTab, message: ChatMessage, extra: Partial<ChatTab>, now: number): ChatTab {
  const messages = tab.messages.slice();
  messages[messages.length - 1] = message;
  return { ...tab, ...extra, messages, lastEventAt: now };
}

/** A step is the same step when its call id matches; without one, when its name matches. */
export function stepKey(step: Pick<ToolStep, 'toolCallId' | 'displayName' | 'tool'>): string {
  return step.toolCallId ? `call:${step.toolCallId}` : `name:${step.displayName ?? step.tool}`;
}

export function mergeToolStep(steps: readonly ToolStep[], update: ToolStepUpdate): { steps: ToolStep[]; step: ToolStep } {
  const key = stepKey(update);
  const index = steps.findIndex((s) => stepKey(s) === key);
  if (index === -1) {
    const step: ToolStep = { ...update, status: update.status ?? 'running' };
    return { steps: [...steps, step], step };
  }
  const previous = steps[index] as ToolStep;
  const step: ToolStep = { ...previous, ...update, tool: update.tool || previous.tool };
  if (update.args === undefined && previous.args !== undefined) step.args = previous.args;
  if (update.output_preview === undefined && previous.output_preview !== undefined) step.output_preview = previous.output_preview;
  const next = steps.slice();
  next[index] = step;
  return { steps: next, step };
}

/**
 * Steps still running when an answer ends will never report again, so they are closed: as
 * `completed` when the answer itself completed, else as interrupted.
 */
export function closeRunningSteps(
  steps: readonly ToolStep[] | undefined,
  status: Exclude<ToolStepStatus, 'running'> = 'interrupted',
): ToolStep[] | undefined {
  if (!steps || !steps.some((s) => s.status === 'running')) return steps as ToolStep[] | undefined;
  return steps.map((s) => (s.status === 'running' ? { ...s, status } : s));
}

function isWebUrl(url: string): boolean {
  return /^https?:\/\//i.test(url.trim());
}

function appendSources(existing: readonly SourceRecord[] | undefined, incoming: readonly SourceRecord[]): SourceRecord[] | undefined {
  const seen = new Set((existing ?? []).map((s) => s.url));
  const added: SourceRecord[] = [];
  for (const source of incoming) {
    if (!isWebUrl(source.url) || seen.has(source.url)) continue;
    seen.add(source.url);
    added.push(source);
  }
  if (added.length === 0) return undefined;
  return [...(existing ?? []), ...added];
}

export function applyStreamEvent(tab: ChatTab, event: StreamEvent, ctx: ReduceContext): ReduceResult {
  const message = lastAnswer(tab);
  if (!message) return { tab };
  const { now } = ctx;
  const touch = (): ReduceResult => ({ tab: { ...tab, lastEventAt: now } });
  const update = (patch: Partial<ChatMessage>, tabPatch: Partial<ChatTab> = {}): ChatTab =>
    withLastMessage(tab, { ...message, ...patch }, tabPatch, now);

  switch (event.type) {
    case 'text': {
      if (isLeakedFailurePiece(message.content, event.data)) return touch();
      return { tab: update({ content: message.content + event.data }) };
    }
    case 'tool_step': {
      const step = readToolStep(event.data);
      if (!step) return touch();
      const merged = mergeToolStep(message.toolSteps ?? [], step);
      const result: ReduceResult = { tab: update({ toolSteps: merged.steps }) };
      if (merged.step.tool && !merged.step.synthetic) result.activityStep = merged.step;
      return result;
    }
    case 'processing':
      return tab.isStreaming ? touch() : { tab };
    case 'metadata': {
      const record = readRecord(event.data);
      return record ? { tab: update({ metadata: record }) } : touch();
    }
    case 'chart_data': {
      const record = readRecord(event.data);
      return record ? { tab: update({ chartData: record }) } : touch();
    }
    case 'sources': {
      const sources = appendSources(message.sources, readSources(event.data));
      return sources ? { tab: update({ sources }) } : touch();
    }
    case 'disclaimer': {
      const record = readDisclaimer(event.data);
      const text = record ? cleanDisclaimer(record.text) : '';
      if (text === '') return touch();
      return { tab: update({ disclaimer: text, content: cutDisclaimerFooter(message.content) }) };
    }
    case 'cta': {
      const cta = readCta(event.data);
      return cta ? { tab: update({ cta }) } : touch();
    }
    case 'suggestions': {
      const items = readSuggestions(event.data);
      if (items === null) return touch();
      if (items.length === 0) return { tab: { ...tab, suggestions: [], lastEventAt: now } };
      return { tab: update({ suggestions: items }, { suggestions: items }) };
    }
    case 'done':
      return completeAnswer(tab, message, readCompletion(event.data), ctx);
    default:
      return { tab };
  }
}

function firstQuestionText(tab: ChatTab): string | undefined {
  const first = tab.messages.find((m) => m.role === 'user');
  return first ? (first.llmContent ?? first.content) : undefined;
}

function completeAnswer(tab: ChatTab, message: ChatMessage, record: CompletionRecord, ctx: ReduceContext): ReduceResult {
  const fullContent =
    record.fullContent !== undefined && !isLeakedFullContent(message.content, record.fullContent) ? record.fullContent : undefined;
  let text = scrubFinalText(fullContent ?? message.content);
  if (message.disclaimer) text = cutDisclaimerFooter(text);

  const symbol = fallbackSymbol({
    receivedSuggestions: record.suggestions,
    tabSuggestions: tab.suggestions,
    context: tab.currentContext,
    assistantMessageCount: tab.messages.filter((m) => m.role === 'assistant').length,
    firstQuestion: firstQuestionText(tab),
  });
  const suggestions = symbol ? fallbackSuggestions(symbol, ctx.fallbackTemplates) : record.suggestions;

  const finished: ChatMessage = { ...message, content: text, isStreaming: false };
  if (record.messageId && record.messageId !== message.id) {
    finished.id = record.messageId;
    finished.clientId = message.clientId ?? message.id;
  }
  finished.toolSteps = closeRunningSteps(message.toolSteps, record.hasError ? 'interrupted' : 'completed');
  if (record.hasError) {
    if (text === '') {
      finished.outcome = 'failed';
      finished.failureReason = 'failed';
    } else {
      finished.outcome = 'interrupted';
    }
  }
  if (finished.toolSteps === undefined) delete finished.toolSteps;
  const tabPatch: Partial<ChatTab> = { isStreaming: false, abortController: null, streamId: null };
  if (suggestions !== undefined) {
    finished.suggestions = suggestions;
    tabPatch.suggestions = suggestions;
  }
  return { tab: withLastMessage(tab, finished, tabPatch, ctx.now), completion: record };
}

export type EndKind = 'ended' | 'stopped';

/**
 * The stream ended without a completion record (`ended`) or the user stopped it (`stopped`): the
 * answer keeps what it has and leaves streaming. An answer that merely ended is marked interrupted.
 */
export function endAnswer(tab: ChatTab, kind: EndKind): ChatTab {
  if (!tab.isStreaming) return tab;
  const left: Partial<ChatTab> = { isStreaming: false, abortController: null, streamId: null };
  const message = lastAnswer(tab);
  if (!message || !message.isStreaming) return { ...tab, ...left };
  const finished: ChatMessage = {
    ...message,
    isStreaming: false,
    outcome: kind === 'stopped' ? 'stopped' : 'interrupted',
  };
  const steps = closeRunningSteps(message.toolSteps);
  if (steps) finished.toolSteps = steps;
  const messages = tab.messages.slice();
  messages[messages.length - 1] = finished;
  return { ...tab, ...left, messages };
}

/** The stream failed: text already written stays (marked interrupted); an empty answer is failed. */
export function failAnswer(tab: ChatTab, reason: FailureReason): ChatTab {
  const left: Partial<ChatTab> = { isStreaming: false, abortController: null, streamId: null };
  const message = lastAnswer(tab);
  if (!message || !message.isStreaming) return { ...tab, ...left };
  const finished: ChatMessage = { ...message, isStreaming: false };
  const steps = closeRunningSteps(message.toolSteps);
  if (steps) finished.toolSteps = steps;
  if (message.content === '') {
    finished.outcome = 'failed';
    finished.failureReason = reason;
  } else {
    finished.outcome = 'interrupted';
  }
  const messages = tab.messages.slice();
  messages[messages.length - 1] = finished;
  return { ...tab, ...left, messages };
}
