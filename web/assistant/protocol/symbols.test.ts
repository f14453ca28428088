import { describe, expect, it } from 'vitest';
import { AMBIGUOUS_NAMES, STOP_WORDS, WELL_KNOWN_TICKERS, extractSymbols, normalizeSymbol } from './symbols';

describe('normalizeSymbol', () => {
  it.each([
    ['btc-usd', 'BTC'],
    ['GC=F', 'GC'],
    ['brk.b', 'BRK'],
    ['^GSPC', '^GSPC'],
    [' aapl ', 'AAPL'],
  ])('%s → %s', (input, expected) => expect(normalizeSymbol(input)).toBe(expected));
});

describe('extractSymbols', () => {
  it('holds the full stop-word, ticker and ambiguous-name tables', () => {
    expect([STOP_WORDS.size, WELL_KNOWN_TICKERS.size, AMBIGUOUS_NAMES.size]).toEqual([117, 39, 10]);
  });

  it.each<[string, string, string[]]>([
    ['upper-case tickers', 'Compare TSLA vs RIVN over 6 months', ['TSLA', 'RIVN']],
    ['suffixes are cut', 'How is BTC-USD and BRK.B?', ['BTC', 'BRK']],
    ['stop words are not symbols', 'What is the RSI and EPS of the ETF?', []],
    ['a cashtag', 'Latest news and sentiment on $SPY', ['SPY']],
    ['lower-case well-known tickers', 'how is nvda vs msft', ['NVDA', 'MSFT']],
    ['lower-case ambiguous tickers are words', 'meta thoughts on amd', []],
    ['names map to symbols', 'how is apple doing', ['AAPL']],
    ['multi-word names', 'compare coca cola and pepsi', ['KO', 'PEP']],
    ['index names keep their caret', 'is the s&p up?', ['^GSPC']],
    ['Spanish names', '¿Cómo va el petróleo y el oro hoy?', ['CL', 'GC']],
    ['capitalised ambiguous names count', 'Gold and Oil today', ['GC', 'CL']],
    ['lower-case ambiguous names do not', 'all that glitters is not gold, pour oil', []],
    ['names are whole words only', 'goldman and pineapples', []],
    ['a shouted text yields no upper-case tokens', 'WHY IS TSLA DOWN TODAY', []],
    ['names still count in a shouted text', 'WHAT ABOUT APPLE TODAY', ['AAPL']],
    ['nothing named', 'what do you think?', []],
  ])('%s', (_name, text, expected) => {
    expect([...extractSymbols(text)].sort()).toEqual([...expected].sort());
  });
});
