import { describe, expect, it, vi } from 'vitest';
import { CATALOGUE_IDS, WIDGET_CATALOGUE } from '../logic/widgetCatalogue';
import { createLayoutStore, type LayoutPersistence } from './layoutStore';

function memoryPersistence(initial: string | null = null, source: string | null = null) {
  let layout = initial;
  const persistence: LayoutPersistence & { writes: number; stored(): unknown } = {
    writes: 0,
    readLayout: () => layout,
    readSource: () => source,
    writeLayout(json) {
      persistence.writes += 1;
      layout = json;
    },
    stored: () => (layout === null ? null : JSON.parse(layout)),
  };
  return persistence;
}

const lgItem = (store: ReturnType<typeof createLayoutStore>, id: string) => store.getState().layouts.lg.find((i) => i.i === id);

describe('layout store', () => {
  it('compacts a drop onto other widgets once, saves it, and ignores a report of the same layout', () => {
    const persistence = memoryPersistence();
    const store = createLayoutStore({ persistence });
    store.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    const dropped = store.getState().layouts.lg.map((item) => (item.i === 'movers' ? { ...item, x: 0, y: 19 } : item));
    store.getState().gridChanged('lg', dropped);
    expect(lgItem(store, 'movers')).toMatchObject({ x: 0, y: 25 });
    expect(lgItem(store, 'commodities-forex')).toMatchObject({ x: 5, y: 18 });
    const writes = persistence.writes;
    store.getState().gridChanged('lg', [...store.getState().layouts.lg].reverse());
    expect(persistence.writes).toBe(writes);
    expect((persistence.stored() as { knownWidgetIds: string[] }).knownWidgetIds).toContain('movers');
  });

  it('keeps a hidden widget hidden when the dashboard opens again', () => {
    const persistence = memoryPersistence();
    const first = createLayoutStore({ persistence });
    first.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    first.getState().hide('crypto');
    const second = createLayoutStore({ persistence });
    second.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    expect(lgItem(second, 'crypto')).toBeUndefined();
    second.getState().show('crypto');
    expect(lgItem(second, 'crypto')).toBeDefined();
  });

  it('gives the defaults for an unparsable stored layout and keeps working when storage throws', () => {
    const persistence = memoryPersistence('{"lg": [');
    persistence.writeLayout = vi.fn(() => {
      throw new Error('quota');
    });
    const store = createLayoutStore({ persistence });
    store.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    expect(store.getState().layouts.lg).toHaveLength(WIDGET_CATALOGUE.length);
    store.getState().hide('movers');
    expect(lgItem(store, 'movers')).toBeUndefined();
  });

  it('writes into the active workspace and refuses template layouts while one is active', () => {
    const persistence = memoryPersistence();
    const save = vi.fn();
    const store = createLayoutStore({ persistence, workspace: { active: () => ({ layout: null }), save } });
    store.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    store.getState().hide('movers');
    expect(save).toHaveBeenCalledTimes(1);
    expect(persistence.writes).toBe(0);
    expect(store.getState().applyTemplate({ lg: [], md: [], sm: [] })).toBe(false);
  });

  it('takes a template-written stored layout as it is', () => {
    const stored = JSON.stringify({ lg: [{ i: 'movers', x: 0, y: 0, w: 4, h: 6 }], md: [], sm: [] });
    const store = createLayoutStore({ persistence: memoryPersistence(stored, 'template') });
    store.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    expect(store.getState().layouts.lg.map((i) => i.i)).toEqual(['movers']);
  });
});

describe('pins on the grid', () => {
  it('places a new pin below the market widgets and keeps it after a reopen', async () => {
    const { pinPlacements } = await import('../logic/pins');
    const pin = { id: 'pin-1-1', title: 'Movers', kind: 'table' as const, payload: [], createdAt: 1 };
    const persistence = memoryPersistence();
    const store = createLayoutStore({ persistence });
    store.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
    store.getState().gridChanged('lg', store.getState().layouts.lg.map((item) => (item.i === 'movers' ? { ...item, h: item.h + 1 } : item)));
    const bottom = Math.max(...store.getState().layouts.lg.map((item) => item.y + item.h));

    const withPin = [...WIDGET_CATALOGUE, ...pinPlacements([pin])];
    store.getState().choose(withPin, CATALOGUE_IDS);
    for (const bp of ['lg', 'md', 'sm'] as const) expect(store.getState().layouts[bp].some((item) => item.i === 'pin:pin-1-1')).toBe(true);
    expect(store.getState().layouts.lg.find((item) => item.i === 'pin:pin-1-1')).toMatchObject({ x: 0, y: bottom, w: 6, h: 7 });

    store.getState().gridChanged('lg', store.getState().layouts.lg.map((item) => (item.i === 'pin:pin-1-1' ? { ...item, x: 6 } : item)));
    const reopened = createLayoutStore({ persistence });
    reopened.getState().choose(withPin, CATALOGUE_IDS);
    expect(reopened.getState().layouts.lg.find((item) => item.i === 'pin:pin-1-1')).toMatchObject({ x: 6, y: bottom });
  });
});
