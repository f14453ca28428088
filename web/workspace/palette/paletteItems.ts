/**
 * Turning the palette's query into its ranked list of items. Pure: the effects the items run and
 * the texts they show come in through the context.
 */
import { inferAssetType, normalizeSymbol, type AssetRef } from '../../market';
import type { Translate } from '../../foundation/i18n/translate';
import { hasLanded, type PaletteFeature } from '../../foundation/panels/features';
import type { GlobalAction, GlobalCommand } from './globalCommands';
import { OPERATOR_WORDS, parsePaletteAction, type AlertOperator, type PaletteActionCommand, type PaletteActionKind } from './paletteActions';
import type { PaletteRecent } from './recents';
import { scoreCommand } from './scoring';

export type PaletteItemKind = 'global' | 'asset' | 'slash';
export type AssetSection = 'fundamentals' | 'profile' | 'chart' | 'news' | 'overview';

export interface PaletteHelpLine {
  syntax: string;
  description: string;
}

export interface PaletteItem {
  kind: PaletteItemKind;
  id: string;
  label: string;
  hint: string;
  score: number;
  /** The list section the item is shown under when the query is empty. */
  group?: 'recent' | 'suggestions';
  /** Set on rows standing for a recently run command. */
  recent?: PaletteRecent;
  /** Set on the preview row of a palette action command. */
  actionKind?: PaletteActionKind;
  /** The syntax list of the help row. */
  helpLines?: PaletteHelpLine[];
  /** False when Enter or a click cannot run the row (an incomplete command). */
  runnable: boolean;
  run: () => void;
}

export interface AlertComposerRequest {
  symbol: string;
  operator: AlertOperator | null;
  threshold: number | null;
  message: string;
}

export interface PaletteEffects {
  openAsset: (asset: AssetRef, section: AssetSection | null) => void;
  runGlobal: (action: GlobalAction) => void;
  openWatchlistQuickAdd: () => void;
  applyTemplate: (template: 'macro' | 'crypto') => void;
  openTemplatePicker: () => void;
  openAssetNotes: (symbol: string, content: string) => void;
  openAlertComposer: (request: AlertComposerRequest) => void;
}

/** The shared "/" command grammar of the chat composer, when it is present. */
export interface SlashCommandSource {
  /** Every command, for the empty query (runnable directly only without arguments). */
  suggestions: () => PaletteItem[];
  /** Ranked items for a "/" query. */
  search: (query: string) => PaletteItem[];
}

export interface PaletteContext {
  commands: readonly GlobalCommand[];
  landed: ReadonlySet<PaletteFeature>;
  recents: readonly PaletteRecent[];
  t: Translate;
  effects: PaletteEffects;
  slash?: SlashCommandSource | null;
}

export const SECTION_WORDS: ReadonlyArray<readonly [string, AssetSection]> = [
  ['FA', 'fundamentals'],
  ['FUND', 'fundamentals'],
  ['FUNDAMENTALS', 'fundamentals'],
  ['DES', 'profile'],
  ['DESC', 'profile'],
  ['PROFILE', 'profile'],
  ['COMPANY', 'profile'],
  ['CHART', 'chart'],
  ['CH', 'chart'],
  ['GP', 'chart'],
  ['NEWS', 'news'],
  ['N', 'news'],
  ['GO', 'overview'],
];
const SECTION_OF: ReadonlyMap<string, AssetSection> = new Map(SECTION_WORDS);

const PALETTE_SYMBOL = /^[A-Z0-9.\-^=]{1,12}$/;

/** The palette actions and the feature each needs. */
const ACTION_FEATURE: Readonly<Record<PaletteActionKind, PaletteFeature | undefined>> = {
  help: undefined,
  watchlist: 'watchlistQuickAdd',
  template: 'templates',
  note: 'assetNotes',
  alert: 'alertComposer',
};

export function visibleCommands(commands: readonly GlobalCommand[], landed: ReadonlySet<PaletteFeature>): GlobalCommand[] {
  return commands.filter((c) => hasLanded(c.requires, landed));
}

function localized(t: Translate, key: string, fallback: string): string {
  const text = t(key);
  return text === key ? fallback : text;
}

export function commandLabel(t: Translate, command: GlobalCommand): string {
  return localized(t, `commandPalette.cmd.${command.id}`, command.label);
}

export function commandHint(t: Translate, command: GlobalCommand): string {
  return localized(t, `commandPalette.cmdHint.${command.id}`, command.hint);
}

function globalItem(ctx: PaletteContext, command: GlobalCommand, score: number): PaletteItem {
  return {
    kind: 'global',
    id: `global:${command.id}`,
    label: commandLabel(ctx.t, command),
    hint: commandHint(ctx.t, command),
    score,
    runnable: true,
    run: () => ctx.effects.runGlobal(command.action),
  };
}

function matchingGlobals(ctx: PaletteContext, text: string): PaletteItem[] {
  const items: PaletteItem[] = [];
  for (const command of visibleCommands(ctx.commands, ctx.landed)) {
    const score = scoreCommand(text, { triggers: command.triggers, labels: [commandLabel(ctx.t, command), command.label] });
    if (score > 0) items.push(globalItem(ctx, command, score));
  }
  return items;
}

function sectionName(t: Translate, section: AssetSection): string {
  return t(`commandPalette.section.${section}`);
}

function symbolItems(ctx: PaletteContext, words: string[]): PaletteItem[] {
  const first = words[0]!.toUpperCase();
  const symbol = normalizeSymbol(first);
  const asset: AssetRef = { symbol, type: inferAssetType(symbol), name: symbol };
  const { t, effects } = ctx;
  const chosen = words[1] !== undefined ? SECTION_OF.get(words[1].toUpperCase()) : undefined;
  if (chosen) {
    const section = sectionName(t, chosen);
    return [
      {
        kind: 'asset',
        id: `asset:${symbol}:${chosen}`,
        label: `${symbol} — ${section}`,
        hint: t('commandPalette.focusSection', { section }),
        score: 1000,
        runnable: true,
        run: () => effects.openAsset(asset, chosen),
      },
    ];
  }
  const items: PaletteItem[] = [
    {
      kind: 'asset',
      id: `asset:${symbol}:open`,
      label: t('commandPalette.openSymbol', { symbol }),
      hint: t('commandPalette.openAssetTab'),
      score: 1000,
      runnable: true,
      run: () => effects.openAsset(asset, null),
    },
  ];
  if (words.length === 1) {
    SECTION_WORDS.forEach(([word, section], index) => {
      items.push({
        kind: 'asset',
        id: `asset:${symbol}:${word.toLowerCase()}`,
        label: `${symbol} ${word}`,
        hint: t('commandPalette.openSection', { symbol, section: sectionName(t, section) }),
        score: 100 - index,
        runnable: true,
        run: () => effects.openAsset(asset, section),
      });
    });
  }
  return items;
}

function alertPreview(t: Translate, command: Extract<PaletteActionCommand, { kind: 'alert' }>): string {
  if (command.symbol === null) return t('commandPalette.alert.needSymbol');
  const parts = [t('commandPalette.alert.set'), command.symbol];
  if (command.operator === null) return `${parts.join(' ')} — ${t('commandPalette.alert.needOperator')}`;
  parts.push(OPERATOR_WORDS[command.operator]);
  if (command.threshold === null) return `${parts.join(' ')} — ${t('commandPalette.alert.needThreshold')}`;
  parts.push(String(command.threshold));
  const sentence = parts.join(' ');
  return command.message ? `${sentence} — ${command.message}` : sentence;
}

function helpLines(ctx: PaletteContext): PaletteHelpLine[] {
  const { t } = ctx;
  const lines: Array<[PaletteActionKind, PaletteHelpLine]> = [
    ['alert', { syntax: '/alert TICKER OP VALUE [memo]', description: t('commandPalette.help.alert') }],
    ['alert', { syntax: 'Operators: > < gt lt crosses-up crosses-dn change> change<', description: t('commandPalette.help.operators') }],
    ['note', { syntax: '/note TICKER body…', description: t('commandPalette.help.note') }],
    ['template', { syntax: '/template <macro|crypto>', description: t('commandPalette.help.template') }],
    ['watchlist', { syntax: '/watchlist', description: t('commandPalette.help.watchlist') }],
    ['help', { syntax: '/help', description: t('commandPalette.help.help') }],
  ];
  return lines.filter(([kind]) => hasLanded(ACTION_FEATURE[kind], ctx.landed)).map(([, line]) => line);
}

function actionItem(ctx: PaletteContext, command: PaletteActionCommand): PaletteItem {
  const { t, effects } = ctx;
  const base = { kind: 'slash' as const, id: `slash:${command.kind}`, actionKind: command.kind, score: 0, hint: '' };
  switch (command.kind) {
    case 'help':
      return { ...base, label: t('commandPalette.help.title'), helpLines: helpLines(ctx), runnable: true, run: () => {} };
    case 'watchlist':
      return { ...base, label: t('commandPalette.action.watchlist'), runnable: true, run: effects.openWatchlistQuickAdd };
    case 'template': {
      const template = command.template;
      return template
        ? { ...base, label: t('commandPalette.action.applyTemplate', { id: template }), runnable: true, run: () => effects.applyTemplate(template) }
        : { ...base, label: t('commandPalette.action.templatePicker'), runnable: true, run: effects.openTemplatePicker };
    }
    case 'note': {
      const { symbol, content } = command;
      return symbol
        ? { ...base, label: t('commandPalette.action.noteFor', { symbol }), runnable: true, run: () => effects.openAssetNotes(symbol, content) }
        : { ...base, label: t('commandPalette.action.note'), runnable: false, run: () => {} };
    }
    case 'alert': {
      const { symbol, operator, threshold, message } = command;
      return {
        ...base,
        label: alertPreview(t, command),
        runnable: symbol !== null,
        run: () => {
          if (symbol !== null) effects.openAlertComposer({ symbol, operator, threshold, message });
        },
      };
    }
  }
}

function byScore(items: PaletteItem[]): PaletteItem[] {
  return items.sort((a, b) => b.score - a.score);
}

function recentItem(ctx: PaletteContext, recent: PaletteRecent): PaletteItem {
  const command = recent.id.startsWith('global:')
    ? visibleCommands(ctx.commands, ctx.landed).find((c) => `global:${c.id}` === recent.id)
    : undefined;
  return {
    kind: recent.kind === 'asset' || recent.kind === 'slash' ? recent.kind : 'global',
    id: recent.id,
    label: command ? commandLabel(ctx.t, command) : recent.query,
    hint: command ? commandHint(ctx.t, command) : '',
    score: 0,
    group: 'recent',
    recent,
    runnable: true,
    run: () => resolveRecent(ctx, recent)?.run(),
  };
}

/** The items for a query, best first. */
export function buildPaletteItems(query: string, ctx: PaletteContext): PaletteItem[] {
  const text = query.trim();
  const action = parsePaletteAction(text);
  if (action && hasLanded(ACTION_FEATURE[action.kind], ctx.landed)) return [actionItem(ctx, action)];

  if (text === '') {
    const suggestions = [
      ...visibleCommands(ctx.commands, ctx.landed).map((c) => globalItem(ctx, c, 100)),
      ...(ctx.slash?.suggestions() ?? []).map((item) => ({ ...item, score: 50 })),
    ].map((item) => ({ ...item, group: 'suggestions' as const }));
    return [...ctx.recents.map((r) => recentItem(ctx, r)), ...byScore(suggestions)];
  }

  if (text.startsWith('/')) return ctx.slash?.search(text) ?? [];

  const words = text.split(/\s+/);
  const items: PaletteItem[] = [];
  if (words.length <= 3 && PALETTE_SYMBOL.test(words[0]!.toUpperCase())) items.push(...symbolItems(ctx, words));
  items.push(...matchingGlobals(ctx, text));
  return byScore(items);
}

/**
 * Finds what a recent entry stands for now: a global command directly, anything else by running
 * its query again and taking the item with the same id, else the first item.
 */
export function resolveRecent(ctx: PaletteContext, recent: PaletteRecent): PaletteItem | null {
  if (recent.id.startsWith('global:')) {
    const command = visibleCommands(ctx.commands, ctx.landed).find((c) => `global:${c.id}` === recent.id);
    return command ? globalItem(ctx, command, 0) : null;
  }
  if (recent.query.trim() === '') return null;
  const items = buildPaletteItems(recent.query, ctx).filter((item) => !item.recent);
  return items.find((item) => item.id === recent.id) ?? items[0] ?? null;
}

/** The analytics family of an item: after "slash:" for "/" items, else the id's last part. */
export function commandFamily(item: Pick<PaletteItem, 'id'>): string {
  if (item.id.startsWith('slash:')) return item.id.slice('slash:'.length);
  const parts = item.id.split(':');
  return parts[parts.length - 1] ?? item.id;
}
