/**
 * Reads the records carried by stream events. Everything here is untrusted: a record that does not
 * have the expected shape reads as null (or an empty list) and the event is ignored.
 */
import type { CompletionRecord, CtaRecord, DisclaimerRecord, SourceRecord, ToolStep, ToolStepStatus } from './types';

function parseObject(data: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(data);
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

function nonEmptyString(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function strings(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];
}

const STEP_STATUSES: readonly ToolStepStatus[] = ['running', 'completed', 'failed'];

/**
 * A tool step as reported. Fields that are missing stay missing, so an update can keep what an
 * earlier report of the same step said.
 */
export type ToolStepUpdate = Partial<ToolStep> & { tool: string };

export function readToolStep(data: string): ToolStepUpdate | null {
  const raw = parseObject(data);
  return raw ? readToolStepRecord(raw) : null;
}

/** A tool step from its record (a frame's, or one kept with a stored answer). */
export function readToolStepRecord(raw: Record<string, unknown>): ToolStepUpdate | null {
  const tool = typeof raw.tool === 'string' ? raw.tool : '';
  const displayName = nonEmptyString(raw.displayName);
  if (tool === '' && !displayName) return null;
  const step: ToolStepUpdate = { tool };
  if (displayName) step.displayName = displayName;
  if (typeof raw.status === 'string' && (STEP_STATUSES as readonly string[]).includes(raw.status)) {
    step.status = raw.status as ToolStepStatus;
  }
  if (raw.args !== null && typeof raw.args === 'object' && !Array.isArray(raw.args)) {
    step.args = raw.args as Record<string, unknown>;
  }
  if (typeof raw.output_preview === 'string') step.output_preview = raw.output_preview;
  const callId = nonEmptyString(raw.toolCallId);
  if (callId) step.toolCallId = callId;
  if (raw.synthetic === true) step.synthetic = true;
  return step;
}

export function readSources(data: string): SourceRecord[] {
  return readSourceItems(parseObject(data)?.items);
}

/** The usable entries of a list of sources (a frame's items, or a stored answer's sources). */
export function readSourceItems(items: unknown): SourceRecord[] {
  if (!Array.isArray(items)) return [];
  const sources: SourceRecord[] = [];
  for (const item of items) {
    if (item === null || typeof item !== 'object') continue;
    const { url, title, publisher, publishedAt } = item as Record<string, unknown>;
    if (typeof url !== 'string') continue;
    const source: SourceRecord = typeof title === 'string' ? { url, title } : { url };
    if (typeof publisher === 'string' && publisher.trim()) source.publisher = publisher;
    if (typeof publishedAt === 'string' && publishedAt.trim()) source.publishedAt = publishedAt;
    sources.push(source);
  }
  return sources;
}

/** The disclaimer as sent (still to be cleaned), or null. */
export function readDisclaimer(data: string): DisclaimerRecord | null {
  const raw = parseObject(data);
  if (!raw) return null;
  const text = nonEmptyString(raw.text) ?? (typeof raw.content === 'string' ? raw.content : '');
  const record: DisclaimerRecord = { text, mode: nonEmptyString(raw.mode) ?? 'global' };
  if (typeof raw.version === 'string') record.version = raw.version;
  if (typeof raw.locale === 'string') record.locale = raw.locale;
  return record;
}

const CTA_ACTIONS = new Set(['open_portfolio', 'open_markets', 'open_asset']);

export function readCta(data: string): CtaRecord | null {
  const frame = parseObject(data);
  return frame ? readCtaRecord(frame) : null;
}

/** A call to action from a frame (flat or under `cta`) or a stored answer's record. */
export function readCtaRecord(frame: Record<string, unknown>): CtaRecord | null {
  const nested = frame.cta;
  const raw = nested !== null && typeof nested === 'object' && !Array.isArray(nested) ? (nested as Record<string, unknown>) : frame;
  const label = nonEmptyString(raw.label);
  if (typeof raw.action !== 'string' || !CTA_ACTIONS.has(raw.action) || !label || label.trim() === '') return null;
  const cta: CtaRecord = { action: raw.action as CtaRecord['action'], label };
  const labelEs = nonEmptyString(raw.labelEs);
  if (labelEs) cta.labelEs = labelEs;
  const symbol = nonEmptyString(raw.symbol);
  if (symbol) cta.symbol = symbol;
  return cta;
}

/** The string items of a suggestions frame, or null when the frame is unreadable. */
export function readSuggestions(data: string): string[] | null {
  const raw = parseObject(data);
  return raw ? strings(raw.items) : null;
}

export function readRecord(data: string): Record<string, unknown> | null {
  return parseObject(data);
}

export function readCompletion(data: string): CompletionRecord {
  const raw = parseObject(data) ?? {};
  const record: CompletionRecord = { hasError: raw.error !== undefined && raw.error !== null && raw.error !== false };
  if (Array.isArray(raw.suggestions)) record.suggestions = strings(raw.suggestions);
  const messageId = nonEmptyString(raw.messageId);
  if (messageId) record.messageId = messageId;
  const fullContent = nonEmptyString(raw.fullContent);
  if (fullContent) record.fullContent = fullContent;
  const routing = raw.routingMeta;
  const agent =
    nonEmptyString(raw.agentUsed) ??
    (routing !== null && typeof routing === 'object' ? nonEmptyString((routing as Record<string, unknown>).category) : undefined);
  if (agent) record.agentUsed = agent;
  if (record.hasError) record.error = raw.error;
  return record;
}
