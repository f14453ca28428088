/**
 * Palette action commands: "/" queries the palette runs itself (help, watchlist quick-add,
 * templates, notes, alerts) before anything else. Parsing only; the palette decides which of
 * them are offered.
 */
import { normalizeSymbol } from '../../market';

export type AlertOperator = 'GT' | 'LT' | 'CROSSES_UP' | 'CROSSES_DN' | 'CHANGE_GT' | 'CHANGE_LT';

export type PaletteActionCommand =
  | { kind: 'help' }
  | { kind: 'watchlist' }
  | { kind: 'template'; template: 'macro' | 'crypto' | null }
  | { kind: 'note'; symbol: string | null; content: string }
  | { kind: 'alert'; symbol: string | null; operator: AlertOperator | null; threshold: number | null; message: string };

export type PaletteActionKind = PaletteActionCommand['kind'];

const OPERATOR_ALIASES: ReadonlyArray<readonly [AlertOperator, readonly string[]]> = [
  ['GT', ['>', '>=', 'gt']],
  ['LT', ['<', '<=', 'lt']],
  ['CROSSES_UP', ['crosses-up', 'crossesup', 'crosses>', 'cross>']],
  ['CROSSES_DN', ['crosses-dn', 'crossesdn', 'crosses-down', 'crosses<', 'cross<']],
  ['CHANGE_GT', ['change>', 'change>=', 'changegt', 'pct>']],
  ['CHANGE_LT', ['change<', 'change<=', 'changelt', 'pct<']],
];

const OPERATORS: ReadonlyMap<string, AlertOperator> = new Map(
  OPERATOR_ALIASES.flatMap(([operator, aliases]) => aliases.map((alias) => [alias, operator] as const)),
);

/** Operators that take a price level; a negative value is never their threshold. */
const LEVEL_OPERATORS: ReadonlySet<AlertOperator> = new Set(['GT', 'LT', 'CROSSES_UP', 'CROSSES_DN']);

export function parseOperator(text: string): AlertOperator | null {
  return OPERATORS.get(text.replace(/\s+/g, '').toLowerCase()) ?? null;
}

const NOTE_SYMBOL = /^[A-Z0-9.\-=/^]{1,24}$/;

function parseThreshold(text: string | undefined): number | null {
  if (text === undefined) return null;
  const cleaned = text.replace(/[$,%]/g, '');
  if (!/^[-+]?(\d+(\.\d*)?|\.\d+)$/.test(cleaned)) return null;
  const value = Number(cleaned);
  return Number.isFinite(value) ? value : null;
}

function parseAlert(words: string[]): PaletteActionCommand {
  const [first, ...rest] = words;
  const symbol = first !== undefined && NOTE_SYMBOL.test(first.toUpperCase()) ? normalizeSymbol(first) : null;
  if (symbol === null) return { kind: 'alert', symbol: null, operator: null, threshold: null, message: '' };
  let operator: AlertOperator | null = null;
  if (rest.length >= 2) operator = parseOperator(rest[0]! + rest[1]!);
  if (operator) rest.splice(0, 2);
  else if (rest.length >= 1 && (operator = parseOperator(rest[0]!))) rest.splice(0, 1);
  let threshold = parseThreshold(rest[0]);
  if (threshold !== null && threshold < 0 && operator !== null && LEVEL_OPERATORS.has(operator)) threshold = null;
  if (threshold !== null) rest.splice(0, 1);
  return { kind: 'alert', symbol, operator, threshold, message: rest.join(' ') };
}

function parseNote(words: string[]): PaletteActionCommand {
  const index = words.findIndex((w) => NOTE_SYMBOL.test(w.toUpperCase()));
  if (index < 0) return { kind: 'note', symbol: null, content: '' };
  return { kind: 'note', symbol: words[index]!.toUpperCase(), content: words.slice(index + 1).join(' ') };
}

/** Reads a trimmed query; null when it is not a palette action command. */
export function parsePaletteAction(query: string): PaletteActionCommand | null {
  const text = query.trim();
  if (!text.startsWith('/')) return null;
  const [head = '', ...words] = text.slice(1).split(/\s+/).filter((w) => w !== '');
  switch (head.toLowerCase()) {
    case '':
    case 'help':
    case '?':
      return { kind: 'help' };
    case 'watchlist':
    case 'wl':
      return { kind: 'watchlist' };
    case 'template':
    case 'tpl': {
      const choice = words[0]?.toLowerCase();
      return { kind: 'template', template: choice === 'macro' || choice === 'crypto' ? choice : null };
    }
    case 'note':
    case 'notes':
      return parseNote(words);
    case 'alert':
    case 'alerts':
    case 'a':
      return parseAlert(words);
    default:
      return null;
  }
}

export const OPERATOR_WORDS: Readonly<Record<AlertOperator, string>> = {
  GT: '>',
  LT: '<',
  CROSSES_UP: 'crosses up',
  CROSSES_DN: 'crosses down',
  CHANGE_GT: 'day % >',
  CHANGE_LT: 'day % <',
};
