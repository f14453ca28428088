import { describe, expect, it, vi } from 'vitest';
import type { Translate, TranslationParams } from '../../foundation/i18n/translate';
import { translateIn } from '../../foundation/i18n/translate';
import { LANDED_FEATURES, type PaletteFeature } from '../../foundation/panels/features';
import { globalCommands } from './globalCommands';
import { buildPaletteItems, commandFamily, resolveRecent, type PaletteContext, type PaletteEffects } from './paletteItems';
import type { PaletteRecent } from './recents';

const ALL_FEATURES: ReadonlySet<PaletteFeature> = new Set(['dashboardWei', 'dashboardHeatmap', 'dashboardMovers', 'dashboardEco', 'dashboardEnergy', 'dashboardOnchain', 'templates', 'watchlistQuickAdd', 'assetNotes', 'alertComposer']);

function context(over: Partial<PaletteContext> = {}): PaletteContext & { effects: { [K in keyof PaletteEffects]: ReturnType<typeof vi.fn> } } {
  const effects = {
    openAsset: vi.fn(),
    runGlobal: vi.fn(),
    openWatchlistQuickAdd: vi.fn(),
    applyTemplate: vi.fn(),
    openTemplatePicker: vi.fn(),
    openAssetNotes: vi.fn(),
    openAlertComposer: vi.fn(),
  };
  return { commands: globalCommands(), landed: ALL_FEATURES, recents: [], t: ((k: string, p?: TranslationParams) => translateIn('en', k, p)) as Translate, effects, ...over } as never;
}

const labels = (query: string, ctx = context()) => buildPaletteItems(query, ctx).map((i) => i.label);

describe('buildPaletteItems', () => {
  it('ranks an exact trigger above the asset of the same name', () => {
    const items = buildPaletteItems('HOME', context());
    expect(items.slice(0, 2).map((i) => [i.label, i.score])).toEqual([
      ['Open Dashboard', 10_000],
      ['Open HOME', 1000],
    ]);
  });

  it('lists the asset first for DES and the templates command by the DESK prefix', () => {
    const items = buildPaletteItems('DES', context());
    expect(items[0]?.label).toBe('Open DES');
    expect(items.find((i) => i.label === 'Layout templates')?.score).toBe(499);
  });

  it.each([
    ['a bare symbol offers every section word', 'aapl', ['Open AAPL', 'AAPL FA', 'AAPL FUND', 'AAPL FUNDAMENTALS', 'AAPL DES']],
    ['a section word focuses that section', 'AAPL fa', ['AAPL — fundamentals']],
    ['an unknown second word opens the asset', 'AAPL foo', ['Open AAPL']],
    ['names are normalized', 'apple news', ['AAPL — news']],
    ['more than three words is not a symbol', 'aapl a b c', []],
    ['an exact trigger outranks the asset', 'earn', ['Earnings Calendar', 'Open EARN']],
    ['a trigger prefix follows the asset', 'statu', ['Open STATU', 'System Status']],
  ])('%s', (_, query, expected) => {
    expect(labels(query).slice(0, expected.length)).toEqual(expected);
  });

  it('opens the asset with its inferred type and the chosen section', () => {
    const ctx = context();
    buildPaletteItems('btc chart', ctx)[0]!.run();
    expect(ctx.effects.openAsset).toHaveBeenCalledWith({ symbol: 'BTC-USD', type: 'CRYPTO', name: 'BTC-USD' }, 'chart');
  });

  it.each([
    ['ECO', 'global:eco', { type: 'focus-dashboard-view', view: 'economic-calendar' }],
    ['EARN', 'global:earnings', { type: 'open-panel', panel: 'earnings-calendar' }],
    ['PREFS', 'global:settings', { type: 'open-panel', panel: 'settings' }],
    ['HM', 'global:heatmap', { type: 'focus-widget', widget: 'sector-heatmap' }],
  ])('the trigger %s runs %s', (query, id, action) => {
    const ctx = context();
    const item = buildPaletteItems(query, ctx).find((i) => i.id === id)!;
    item.run();
    expect(ctx.effects.runGlobal).toHaveBeenCalledWith(action);
  });

  it('leaves out commands and actions whose feature has not landed', () => {
    const ctx = context({ landed: new Set() });
    expect(labels('', ctx)).toEqual(['Open Dashboard', 'Open Portfolio', 'Earnings Calendar', 'Settings', 'System Status']);
    expect(labels('ECO', ctx)).not.toContain('Economic Calendar');
    expect(labels('/alert AAPL > 1', ctx)).toEqual([]);
    expect(buildPaletteItems('/help', ctx)[0]?.helpLines).toEqual([{ syntax: '/help', description: 'Show this cheat sheet' }]);
  });

  it('opens the dashboard focus commands whose widgets are built and keeps the others out', () => {
    const ctx = context({ landed: LANDED_FEATURES });
    for (const [query, label] of [
      ['WEI', 'World Equity Index Dashboard'],
      ['HEATMAP', 'Sector Heatmap'],
      ['MOVERS', 'Movers Panel'],
    ]) {
      expect(labels(query!, ctx)).toContain(label);
    }
    for (const [query, label] of [
      ['ECO', 'Economic Calendar'],
      ['ENERGY', 'Energy Panel'],
      ['ONCHAIN', 'On-Chain Panel'],
    ]) {
      expect(labels(query!, ctx)).not.toContain(label);
    }
  });

  it('lists recents before the suggestions for an empty query', () => {
    const recents: PaletteRecent[] = [{ id: 'global:status', kind: 'global', query: 'diag', executedAt: 1 }];
    const items = buildPaletteItems('', context({ recents }));
    expect(items.map((i) => i.group)).toEqual(['recent', ...globalCommands().map(() => 'suggestions')]);
    expect(items[0]?.label).toBe('System Status');
    expect(items.slice(1).every((i) => i.score === 100)).toBe(true);
  });

  it.each([
    ['/alert aapl crosses up 200 breakout', 'Set alert AAPL crosses up 200 — breakout', true],
    ['/alert aapl', 'Set alert AAPL — Pick an operator (>, <, change>…)', true],
    ['/alert aapl change> ', 'Set alert AAPL day % > — Type a numeric threshold', true],
    ['/alert', 'Type a symbol after /alert', false],
    ['/note msft', 'Add note for MSFT', true],
    ['/template trader', 'Open template picker', true],
    ['/tpl macro', 'Apply macro template', true],
    ['/wl', 'Add to watchlist', true],
  ])('previews %s', (query, label, runnable) => {
    const items = buildPaletteItems(query, context());
    expect(items.map((i) => [i.label, i.runnable])).toEqual([[label, runnable]]);
  });

  it('hands the alert to the composer', () => {
    const ctx = context();
    buildPaletteItems('/alert aapl crosses up 200 breakout', ctx)[0]!.run();
    expect(ctx.effects.openAlertComposer).toHaveBeenCalledWith({ symbol: 'AAPL', operator: 'CROSSES_UP', threshold: 200, message: 'breakout' });
  });

  it('asks the shared "/" grammar for other slash queries', () => {
    const search = vi.fn(() => []);
    buildPaletteItems('/sec AAPL', context({ slash: { search, suggestions: () => [] } }));
    expect(search).toHaveBeenCalledWith('/sec AAPL');
    expect(labels('/sec AAPL')).toEqual([]);
  });
});

describe('resolveRecent', () => {
  it.each([
    ['a global command directly', { id: 'global:portfolio', kind: 'global', query: 'port', executedAt: 1 }, 'Open Portfolio'],
    ['an asset item by re-running its query', { id: 'asset:AAPL:news', kind: 'asset', query: 'aapl', executedAt: 1 }, 'AAPL NEWS'],
    ['the first item when the id is gone', { id: 'asset:AAPL:gone', kind: 'asset', query: 'aapl', executedAt: 1 }, 'Open AAPL'],
    ['nothing for a command that no longer exists', { id: 'global:nope', kind: 'global', query: '', executedAt: 1 }, null],
  ])('%s', (_, recent, label) => {
    expect(resolveRecent(context(), recent as PaletteRecent)?.label ?? null).toBe(label);
  });
});

describe('commandFamily', () => {
  it.each([
    ['slash:sec', 'sec'],
    ['global:dashboard', 'dashboard'],
    ['asset:AAPL:news', 'news'],
  ])('%s → %s', (id, family) => {
    expect(commandFamily({ id })).toBe(family);
  });
});
