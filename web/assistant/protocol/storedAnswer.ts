/**
 * The parts of an answer the server kept with it (steps, sources, chart, metadata, call to action,
 * suggestions, disclaimer), read like the stream's own records so a conversation opened from
 * history draws as it did when it was answered. Anything malformed is left out.
 */
import type { ChatMessage } from '../store/chatTypes';
import { cleanDisclaimer, cutDisclaimerFooter } from './answerText';
import { readCtaRecord, readSourceItems, readToolStepRecord } from './eventRecords';
import type { ToolStep } from './types';

type AnswerParts = Pick<ChatMessage, 'content' | 'toolSteps' | 'sources' | 'chartData' | 'metadata' | 'cta' | 'suggestions' | 'disclaimer'>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** A kept step has finished: one still marked running was cut off when the answer was stored. */
function finishedStep(raw: unknown): ToolStep | null {
  if (!isRecord(raw)) return null;
  const step = readToolStepRecord(raw);
  if (!step) return null;
  const status = step.status === undefined ? 'completed' : step.status === 'running' ? 'interrupted' : step.status;
  return { ...step, status };
}

/** The answer's parts from one message of a conversation's detail; `content` is its visible text. */
export function readStoredAnswer(raw: Record<string, unknown>, content: string): AnswerParts {
  const parts: AnswerParts = { content };
  if (Array.isArray(raw.toolSteps)) {
    const steps = raw.toolSteps.map(finishedStep).filter((s): s is ToolStep => s !== null);
    if (steps.length > 0) parts.toolSteps = steps;
  }
  const sources = readSourceItems(raw.sources);
  if (sources.length > 0) parts.sources = sources;
  if (isRecord(raw.chartData)) parts.chartData = raw.chartData;
  if (isRecord(raw.metadata) && Object.keys(raw.metadata).length > 0) parts.metadata = raw.metadata;
  const cta = isRecord(raw.cta) ? readCtaRecord(raw.cta) : null;
  if (cta) parts.cta = cta;
  if (Array.isArray(raw.suggestions)) {
    const suggestions = raw.suggestions.filter((s): s is string => typeof s === 'string' && s.trim() !== '');
    if (suggestions.length > 0) parts.suggestions = suggestions;
  }
  const disclaimer = typeof raw.disclaimer === 'string' ? cleanDisclaimer(raw.disclaimer) : '';
  if (disclaimer !== '') {
    parts.disclaimer = disclaimer;
    parts.content = cutDisclaimerFooter(content);
  }
  return parts;
}
