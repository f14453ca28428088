import { describe, expect, it } from 'vitest';
import { limitMetadata, METADATA_MAX_CHARS } from './limits';

describe('limitMetadata', () => {
  it('returns metadata within the limit unchanged, nested values included', () => {
    const metadata = { app: 'vask', nested: { a: 1 }, list: [1, 2] };
    expect(limitMetadata(metadata)).toBe(metadata);
  });

  it('keeps only the leading primitive fields that fit when the whole is too long', () => {
    const metadata = {
      app: 'vask',
      nested: { big: 'x'.repeat(1000) },
      count: 3,
      flag: true,
      none: null,
      first: 'a'.repeat(900),
      second: 'b'.repeat(900),
      third: 'c'.repeat(300),
      after: 1,
    };
    expect(JSON.stringify(metadata).length).toBeGreaterThan(3000);
    const limited = limitMetadata(metadata);
    expect(Object.keys(limited)).toEqual(['app', 'count', 'flag', 'none', 'first', 'second']);
    expect(JSON.stringify(limited).length).toBeLessThanOrEqual(METADATA_MAX_CHARS);
  });

  it('treats values that cannot be written as JSON as oversized', () => {
    const cyclic: Record<string, unknown> = { app: 'vask' };
    cyclic.self = cyclic;
    expect(limitMetadata(cyclic)).toEqual({ app: 'vask' });
  });
});
