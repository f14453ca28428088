import { describe, expect, it } from 'vitest';
import { historyTime } from './historyTime';

const NOW = Date.parse('2026-03-10T12:00:00.000Z');

describe('history row times', () => {
  it.each<[string | undefined, string]>([
    ['2026-03-10T11:59:50.000Z', 'now'],
    ['2026-03-10T11:55:00.000Z', '5m ago'],
    ['2026-03-10T09:00:00.000Z', '3h ago'],
    ['2026-03-08T12:00:00.000Z', '2d ago'],
    ['2026-02-20T12:00:00.000Z', 'Feb 20'],
    ['not a date', ''],
    [undefined, ''],
  ])('%s → %s', (iso, expected) => expect(historyTime(iso, 'en', NOW)).toBe(expected));
});
