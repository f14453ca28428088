import { afterEach, describe, expect, it, vi } from 'vitest';
import { MIGRATION_LOG_LINE, migrateLegacyKeys } from './legacyMigration';

function seed(entries: Record<string, string>): void {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

function localKeys(): string[] {
  return Object.keys(localStorage).sort();
}

describe('legacy key migration', () => {
  afterEach(() => vi.restoreAllMocks());

  it('moves the listed keys and the dashboard family, and logs once', () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => {});
    seed({
      'quillet:watchlist': '["AAPL"]',
      'quillet:folders': '[]',
      'quillet:watchlist-height': '320',
      'quillet:dashboard-layout-v3': '{"lg":[]}',
      'quillet:dashboard:pins': '[1]',
      'quillet:dashboard:news:v2': '{}',
      'quillet:unrelated': 'stays',
    });
    const result = migrateLegacyKeys();
    expect(result.movedKeys.sort()).toEqual(
      ['vask:dashboard-layout-v3', 'vask:dashboard:news:v2', 'vask:dashboard:pins', 'vask:folders', 'vask:watchlist', 'vask:watchlist-height'].sort(),
    );
    expect(localStorage.getItem('vask:watchlist')).toBe('["AAPL"]');
    expect(localStorage.getItem('vask:dashboard:news:v2')).toBe('{}');
    expect(localKeys().filter((k) => k.startsWith('quillet:'))).toEqual(['quillet:unrelated']);
    expect(info).toHaveBeenCalledWith(MIGRATION_LOG_LINE);
    expect(localStorage.getItem('vask:legacy-migration-v1')).toBe('1');
  });

  it.each([
    ['without a hand-over, drops them', undefined, 'dropped'],
    ['with a hand-over, passes them on', vi.fn(), 'handed-over'],
  ])('never writes legacy tokens to local storage: %s', (_label, handOver, outcome) => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    seed({ 'quillet:accessToken': 'acc', 'quillet:refreshToken': 'ref', 'quillet:user': '{"id":"u1"}' });
    const result = migrateLegacyKeys(handOver);
    expect(result.tokens).toBe(outcome);
    expect(localStorage.getItem('vask:accessToken')).toBeNull();
    expect(localStorage.getItem('vask:refreshToken')).toBeNull();
    expect(localStorage.getItem('quillet:accessToken')).toBeNull();
    expect(localStorage.getItem('quillet:refreshToken')).toBeNull();
    if (handOver) expect(handOver).toHaveBeenCalledWith({ accessToken: 'acc', refreshToken: 'ref', user: '{"id":"u1"}' });
  });

  it('moves nothing when a vask access token is already present', () => {
    seed({ 'vask:accessToken': 'current', 'quillet:watchlist': '["OLD"]' });
    expect(migrateLegacyKeys().movedKeys).toEqual([]);
    expect(localStorage.getItem('vask:watchlist')).toBeNull();
    expect(localStorage.getItem('quillet:watchlist')).toBe('["OLD"]');
  });

  it('keeps a newer value already stored under the new name', () => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    seed({ 'vask:watchlist': '["NEW"]', 'quillet:watchlist': '["OLD"]' });
    migrateLegacyKeys();
    expect(localStorage.getItem('vask:watchlist')).toBe('["NEW"]');
    expect(localStorage.getItem('quillet:watchlist')).toBeNull();
  });

  it('runs once: keys that appear later are left alone', () => {
    migrateLegacyKeys();
    seed({ 'quillet:watchlist': '["LATE"]' });
    expect(migrateLegacyKeys().ran).toBe(false);
    expect(localStorage.getItem('vask:watchlist')).toBeNull();
  });

  it('keeps the old value and retries next start when the new one cannot be written', () => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    seed({ 'quillet:watchlist': '["AAPL"]' });
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const first = migrateLegacyKeys();
    expect(first.complete).toBe(false);
    expect(localStorage.getItem('quillet:watchlist')).toBe('["AAPL"]');
    setItem.mockRestore();
    expect(migrateLegacyKeys().movedKeys).toEqual(['vask:watchlist']);
    expect(localStorage.getItem('vask:watchlist')).toBe('["AAPL"]');
  });
});
