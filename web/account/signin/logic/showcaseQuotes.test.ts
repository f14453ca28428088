import { describe, expect, it } from 'vitest';
import { mergeQuotes, quoteFromReply, type ShowcaseQuote } from './showcaseQuotes';

describe('quoteFromReply', () => {
  it.each([
    ['a server quote', { price: 206.89, changePercent: 1.7709, name: 'Apple Inc.' }, { symbol: 'AAPL', price: 206.89, changePercent: 1.7709 }],
    ['a falling quote', { price: 12.5, changePercent: -3.2 }, { symbol: 'AAPL', price: 12.5, changePercent: -3.2 }],
    ['no change given: not shown as an invented 0 %', { price: 206.89 }, null],
    ['a zero price', { price: 0, changePercent: 0 }, null],
    ['a price as text', { price: '206.89', changePercent: 1 }, null],
    ['an error body', { message: 'Unknown symbol', code: 'not_found' }, null],
    ['no body', null, null],
  ])('%s', (_case, body, expected) => {
    expect(quoteFromReply('AAPL', body)).toEqual(expected);
  });
});

describe('mergeQuotes', () => {
  const q = (symbol: string, price: number): ShowcaseQuote => ({ symbol, price, changePercent: 0.5 });
  const symbols = ['AAPL', 'NVDA', 'MSFT'];
  it.each([
    ['nothing arrived and nothing shown: nothing', [], [null, null, null], []],
    ['only what arrived, in the given order', [], [null, q('NVDA', 130), q('MSFT', 410)], [q('NVDA', 130), q('MSFT', 410)]],
    ['a failed refresh keeps the last server price', [q('AAPL', 200), q('NVDA', 130)], [q('AAPL', 201), null, null], [q('AAPL', 201), q('NVDA', 130)]],
    ['a new answer replaces the old one', [q('MSFT', 400)], [null, null, q('MSFT', 411)], [q('MSFT', 411)]],
  ])('%s', (_case, previous, arrived, expected) => {
    expect(mergeQuotes(symbols, previous, arrived)).toEqual(expected);
  });
});
