import { describe, expect, it } from 'vitest';
import { dropAllowed, parseAssetPayload } from './dropRules';

describe('dropAllowed', () => {
  it.each([
    ['edge', 'left', 3, true],
    ['edge', 'left', 4, false],
    ['content', 'right', 4, false],
    ['content', 'center', 4, true],
    ['tab', 'center', 4, true],
    ['header_space', 'center', 9, true],
  ] as const)('%s/%s with %d groups → %s', (location, position, groups, allowed) => {
    expect(dropAllowed(location, position, groups)).toBe(allowed);
  });
});

describe('parseAssetPayload', () => {
  it.each([
    ['{"symbol":"aapl","type":"STOCK","name":"Apple"}', { symbol: 'AAPL', type: 'STOCK', name: 'Apple' }],
    ['{"symbol":"EURUSD=X","type":"FOREX","name":""}', { symbol: 'EURUSD', type: 'FOREX', name: 'EURUSD' }],
    ['{"symbol":"AAPL","type":"ETF","name":"x"}', null],
    ['{"symbol":"AA PL","type":"STOCK"}', null],
    ['{"type":"STOCK"}', null],
    ['"AAPL"', null],
    ['not json', null],
    ['', null],
    [null, null],
  ])('%j → %j', (text, asset) => {
    expect(parseAssetPayload(text)).toEqual(asset);
  });
});
