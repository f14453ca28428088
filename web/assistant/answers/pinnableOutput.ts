/**
 * Whether a tool step's output can become a dashboard widget, and as what: a list of objects (or
 * one under a row-like key) is a table, one under a bar-like key a chart.
 */
export type PinnableKind = 'table' | 'chart';

export interface PinnableOutput {
  kind: PinnableKind;
  payload: unknown;
}

const TABLE_KEYS = ['rows', 'data', 'results', 'tiles', 'movers'];
const CHART_KEYS = ['bars', 'candles', 'series'];

function isObjectList(value: unknown): boolean {
  return Array.isArray(value) && value.length > 0 && value.every((item) => item !== null && typeof item === 'object' && !Array.isArray(item));
}

export function pinnableOutput(preview: string | undefined): PinnableOutput | null {
  if (!preview) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(preview);
  } catch {
    return null;
  }
  if (isObjectList(parsed)) return { kind: 'table', payload: parsed };
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  const record = parsed as Record<string, unknown>;
  if (TABLE_KEYS.some((key) => isObjectList(record[key]))) return { kind: 'table', payload: parsed };
  if (CHART_KEYS.some((key) => isObjectList(record[key]))) return { kind: 'chart', payload: parsed };
  return null;
}
