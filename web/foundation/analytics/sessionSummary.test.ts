import { describe, expect, it, vi } from 'vitest';
import { createSessionSummary, dwellMsBucket } from './sessionSummary';

describe('dwellMsBucket', () => {
  it.each([
    [0, '<1s'],
    [999, '<1s'],
    [1_000, '1-5s'],
    [4_999, '1-5s'],
    [5_000, '5-15s'],
    [15_000, '15-60s'],
    [59_999, '15-60s'],
    [60_000, '1-5m'],
    [299_999, '1-5m'],
    [300_000, '5m+'],
  ])('%i ms is %s', (ms, bucket) => {
    expect(dwellMsBucket(ms)).toBe(bucket);
  });
});

describe('createSessionSummary', () => {
  it('reports counters, the context at the end and the dwell bucket, once', () => {
    let clock = 1_000;
    const emit = vi.fn();
    let widgets = 3;
    const summary = createSessionSummary({
      surface: 'dashboard',
      counters: ['tab_switched', 'widget_moved'],
      context: () => ({ visibleWidgets: widgets }),
      emit,
      now: () => clock,
    });
    summary.count('tab_switched');
    summary.count('tab_switched');
    summary.count('widget_added', 2);
    widgets = 5;
    clock += 7_000;
    summary.end();
    summary.count('tab_switched');
    summary.end();
    expect(emit).toHaveBeenCalledTimes(1);
    expect(emit).toHaveBeenCalledWith('dashboard', 'session_summary', {
      tab_switched: 2,
      widget_moved: 0,
      widget_added: 2,
      visibleWidgets: 5,
      dwellMsBucket: '5-15s',
    });
  });

  it('still reports the counters when the context fails', () => {
    const emit = vi.fn();
    createSessionSummary({
      surface: 'portfolio',
      context: () => {
        throw new Error('gone');
      },
      emit,
    }).end();
    expect(emit).toHaveBeenCalledWith('portfolio', 'session_summary', { dwellMsBucket: '<1s' });
  });
});
