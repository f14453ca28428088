import { describe, expect, it } from 'vitest';
import { pinnableOutput } from './pinnableOutput';

describe('pinnable tool output', () => {
  it.each([
    ['a list of objects', '[{"s":"AAPL"}]', 'table'],
    ['rows', '{"rows":[{"a":1}]}', 'table'],
    ['data', '{"data":[{"a":1}]}', 'table'],
    ['results', '{"results":[{"a":1}]}', 'table'],
    ['tiles', '{"tiles":[{"a":1}]}', 'table'],
    ['movers', '{"movers":[{"a":1}],"asOf":"x"}', 'table'],
    ['bars', '{"bars":[{"close":1}]}', 'chart'],
    ['candles', '{"candles":[{"close":1}]}', 'chart'],
    ['series', '{"series":[{"v":1}]}', 'chart'],
    ['rows beside bars', '{"bars":[{"c":1}],"rows":[{"a":1}]}', 'table'],
    ['an empty list', '[]', null],
    ['a list of numbers', '[1,2,3]', null],
    ['a mixed list', '[{"a":1},2]', null],
    ['an empty rows list', '{"rows":[]}', null],
    ['an object without rows', '{"price":1}', null],
    ['plain text', 'ok', null],
    ['truncated JSON', '[{"a":1}', null],
    ['nothing', undefined, null],
  ])('%s', (_name, preview, kind) => {
    expect(pinnableOutput(preview)?.kind ?? null).toBe(kind);
  });

  it('pins the parsed output itself', () => {
    expect(pinnableOutput('{"movers":[{"s":"X"}],"window":"1d"}')?.payload).toEqual({ movers: [{ s: 'X' }], window: '1d' });
  });
});
