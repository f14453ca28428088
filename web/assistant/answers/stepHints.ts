/** Short texts derived from a tool step: chip hints, the row title, the query line and labels. */
import { redactVendorNames } from '../../foundation/api/vendorRedaction';
import type { ToolStep } from '../protocol/types';
import { PROGRESS_PHRASES, publicToolName } from './toolCatalogue';

function asText(value: unknown): string | null {
  if (typeof value === 'string' && value.trim() !== '') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return null;
}

/** The symbol a call was about, or the first two of its symbols and how many more. */
export function argumentHint(args: Record<string, unknown> | undefined): string | null {
  if (!args) return null;
  const single = asText(args.symbol) ?? asText(args.ticker);
  if (single) return single;
  const list = Array.isArray(args.symbols) ? args.symbols : Array.isArray(args.tickers) ? args.tickers : null;
  if (!list || list.length === 0) return null;
  const head = list.slice(0, 2).map(String).join(',');
  return list.length > 2 ? `${head}+${list.length - 2}` : head;
}

// A last line such as "... [truncated: 120 more rows]", "[truncated]" or "[unserializable]".
const TRUNCATION_MARKER = /\n?(?:\.\.\. \[truncated:[^\n]*|\[truncated\]|\[unserializable\])\s*$/;

export function parsePreview(preview: string | undefined): unknown {
  if (preview === undefined || preview.trim() === '') return undefined;
  try {
    return JSON.parse(preview.replace(TRUNCATION_MARKER, ''));
  } catch {
    return undefined;
  }
}

const COUNT_KEYS = ['rows', 'data', 'results', 'bars', 'candles', 'series', 'tiles', 'yields', 'metrics', 'items', 'movers'];

function counted(count: number, unit: string): string {
  return `${count} ${unit}${count === 1 ? '' : 's'}`;
}

export function resultHint(step: Pick<ToolStep, 'status' | 'output_preview'>): string {
  if (step.status === 'running') return '…';
  if (step.status === 'failed') return 'failed';
  if (step.status === 'interrupted') return 'interrupted';
  if (step.output_preview === undefined || step.output_preview === '') return 'ok';
  const parsed = parsePreview(step.output_preview);
  if (Array.isArray(parsed)) return counted(parsed.length, 'item');
  if (parsed !== null && typeof parsed === 'object') {
    const record = parsed as Record<string, unknown>;
    for (const key of COUNT_KEYS) {
      const value = record[key];
      if (Array.isArray(value)) {
        const unit = key === 'data' || key === 'results' ? 'row' : key.replace(/s$/, '');
        return counted(value.length, unit);
      }
    }
    const keys = Object.keys(record).length;
    if (keys > 0) return counted(keys, 'field');
  }
  return 'ok';
}

const LEADING_VERBS = /^(?:getting|loading|computing|calculating|searching|analyzing|fetching|processing|checking) /i;

const ROW_TITLE_EDITS: ReadonlyArray<[RegExp, string]> = [
  [/real-time /i, ''],
  [/technical summary/i, 'technicals'],
  [/stock market summary/i, 'market summary'],
  [/news for /i, ''],
  [/news sentiment/i, 'sentiment'],
  [/get /i, ''],
  [/symbol /i, ''],
  [/financial /i, ''],
];

/** The short title of an expanded step row. */
export function stepRowTitle(step: Pick<ToolStep, 'tool' | 'displayName'>): string {
  let title = step.displayName ? redactVendorNames(step.displayName) : publicToolName(step.tool).replace(/_/g, ' ');
  title = title.replace(LEADING_VERBS, '');
  for (const [pattern, replacement] of ROW_TITLE_EDITS) title = title.replace(pattern, replacement);
  title = title.trim();
  return title.length > 40 ? `${title.slice(0, 39)}…` : title;
}

/** The progress label of a step: its tool's phrase, a short display name, or "Reading …". */
export function stepLabel(step: Pick<ToolStep, 'tool' | 'displayName'>): string {
  const phrase = PROGRESS_PHRASES[step.tool];
  if (phrase) return phrase;
  if (step.displayName) {
    const name = redactVendorNames(step.displayName);
    if (name.length < 40) return name;
  }
  const name = publicToolName(step.tool).replace(/^(?:get_|search_)/, '').replace(/_/g, ' ');
  return `Reading ${name}`;
}

/** The chip's tooltip. */
export function stepTooltip(step: Pick<ToolStep, 'tool' | 'displayName'>): string {
  return step.displayName ? redactVendorNames(step.displayName) : publicToolName(step.tool);
}

const HIDDEN_ARGUMENT = /^(?:_|apiKey$|token$)/;

/** The call's arguments as one line, secrets and internals left out. */
export function queryLine(args: Record<string, unknown> | undefined): string {
  if (!args) return '';
  const parts: string[] = [];
  for (const [key, value] of Object.entries(args)) {
    if (HIDDEN_ARGUMENT.test(key)) continue;
    if (value === null || value === undefined || value === '') continue;
    if (Array.isArray(value)) {
      if (value.length === 0) continue;
      const head = value.slice(0, 4).map(String).join(',');
      parts.push(`${key}: ${head}${value.length > 4 ? `+${value.length - 4}` : ''}`);
    } else if (typeof value === 'object') {
      parts.push(`${key}: …`);
    } else if (key === 'days') {
      parts.push(`${String(value)}d`);
    } else if (key === 'limit') {
      parts.push(`limit ${String(value)}`);
    } else if (key === 'symbol' || key === 'ticker') {
      parts.push(String(value));
    } else {
      parts.push(`${key}: ${String(value)}`);
    }
  }
  return parts.join(' · ');
}
