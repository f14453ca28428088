import { describe, expect, it, vi } from 'vitest';
import { TOURS } from '../logic/tours';
import { createTourStore } from './tourStore';

function setup(done: string[] = []) {
  const flags = new Set(done);
  const track = vi.fn();
  const store = createTourStore({
    tours: TOURS,
    flags: { isDone: (id) => flags.has(id), setDone: (id) => void flags.add(id), clear: (id) => void flags.delete(id) },
    track,
  });
  return { store, flags, track, events: () => track.mock.calls.map(([name]) => name) };
}

describe('running a tour', () => {
  it('walks every step and stores the tour as done after the last', () => {
    const { store, flags, track } = setup();
    store.getState().start('watchlist');
    expect(store.getState()).toMatchObject({ status: 'running', currentTourId: 'watchlist', step: 0 });
    store.getState().next('click');
    store.getState().next('shortcut');
    expect(flags.has('watchlist')).toBe(false);
    store.getState().next('click');
    expect(store.getState()).toMatchObject({ status: 'idle', currentTourId: null, completed: { watchlist: true } });
    expect(flags.has('watchlist')).toBe(true);
    expect(track).toHaveBeenCalledWith('tour_step_advanced', { tourId: 'watchlist', step: 1, method: 'shortcut' });
    expect(track).toHaveBeenLastCalledWith('tour_completed', { tourId: 'watchlist' });
  });

  it('skipping stores the tour as done at once', () => {
    const { store, flags, track } = setup();
    store.getState().start('welcome');
    store.getState().next('click');
    store.getState().skip('esc');
    expect(store.getState().status).toBe('idle');
    expect(flags.has('welcome')).toBe(true);
    expect(track).toHaveBeenLastCalledWith('tour_skipped', { tourId: 'welcome', step: 1, method: 'esc' });
  });

  it.each([['an unknown tour', 'nope'], ['an empty id', '']])('ignores %s', (_case, id) => {
    const { store, track } = setup();
    store.getState().start(id);
    expect(store.getState().status).toBe('idle');
    expect(track).not.toHaveBeenCalled();
  });

  it('a replayed tour runs again from its first step', () => {
    const { store } = setup(['chat-advanced']);
    expect(store.getState().completed['chat-advanced']).toBe(true);
    store.getState().resetTour('chat-advanced');
    expect(store.getState().completed['chat-advanced']).toBe(false);
    store.getState().start('chat-advanced');
    expect(store.getState().step).toBe(0);
  });

  it('advancing or skipping while idle does nothing', () => {
    const { store, events } = setup();
    store.getState().next('auto');
    store.getState().skip('click');
    expect(events()).toEqual([]);
  });

  it('resetting all clears every flag', () => {
    const { store, flags } = setup(['welcome', 'watchlist']);
    store.getState().resetAll();
    expect(flags.size).toBe(0);
    expect(Object.values(store.getState().completed)).toEqual([false, false, false]);
  });
});
