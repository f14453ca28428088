/**
 * Why an answer failed, as a code the message keeps; the text is chosen in the interface language
 * when the message is drawn.
 */

export type FailureReason =
  /** The stream failed before any answer text. */
  | 'failed'
  /** Deep Search refused a question over its length limit. */
  | 'deep-too-long'
  /** Deep Search refused the question for another reason. */
  | 'deep-rejected'
  /** The answer stopped before its end (dropped stream, server error after text). */
  | 'interrupted';

export interface StreamFailure {
  status?: number;
  code?: string;
  detail?: string;
}

function failureFields(error: unknown): StreamFailure {
  if (error === null || typeof error !== 'object') return {};
  const e = error as Record<string, unknown>;
  const fields: StreamFailure = {};
  if (typeof e.status === 'number') fields.status = e.status;
  if (typeof e.code === 'string') fields.code = e.code;
  if (typeof e.detail === 'string') fields.detail = e.detail;
  return fields;
}

const LENGTH_LIMIT_DETAIL = /shorter than or equal to\s+\d[\d,]*\s+characters/i;

/** The reason for an answer that got no text before the stream failed. */
export function failureReason(error: unknown, deepSearch: boolean): FailureReason {
  if (!deepSearch) return 'failed';
  const { status, code, detail = '' } = failureFields(error);
  if (code === 'PROMPT_TOO_LONG' || detail.includes('PROMPT_TOO_LONG') || LENGTH_LIMIT_DETAIL.test(detail)) {
    return 'deep-too-long';
  }
  if (status === 400) return 'deep-rejected';
  return 'failed';
}
