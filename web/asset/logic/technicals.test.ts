import { describe, expect, it } from 'vitest';
import { macdState, rangePosition, readTechnicalSummary, smaAlignment, technicalScore, type TechnicalSummary } from './technicals';

const bullish: TechnicalSummary = {
  rsi: { value: 50 },
  sma: { sma20: 90, sma50: 80, sma200: 70 },
  macd: { value: 1, signal: 0.5, histogram: 0.5 },
  bbands: { upper: 110, middle: 95, lower: 80, position: 'within' },
};

describe('technical score', () => {
  it.each([
    ['all bullish at RSI 50', bullish, 100, 5, 0, 'Bullish'],
    ['RSI 28, everything else bearish', { rsi: { value: 28 }, sma: { sma20: 110, sma50: 120, sma200: 130 }, macd: { value: -1, histogram: -0.2 } }, 100, 1, 5, 'Bearish'],
    ['overbought RSI with price between the SMAs', { rsi: { value: 75 }, sma: { sma20: 90, sma50: 110 } }, 100, 0.5, 2, 'Bearish'],
    ['no price: SMAs do not score', { sma: { sma20: 90, sma50: 80, sma200: 70 } }, 0, 0, 0, 'Neutral'],
    ['a missing MACD histogram scores nothing', { macd: { value: 2 } }, 100, 1, 0, 'Neutral'],
    ['below the lower band is bullish', { bbands: { upper: 10, position: 'below_lower' }, rsi: { value: 60 } }, 5, 1.5, 0, 'Bullish'],
  ] as const)('%s', (_label, summary, price, bull, bear, verdict) => {
    expect(technicalScore(summary as TechnicalSummary, price)).toEqual({ bull, bear, verdict });
  });

  it('reads only the parts whose main number is numeric', () => {
    const summary = readTechnicalSummary({
      rsi: { value: 'x', interpretation: 'bullish' },
      sma: { sma20: '101.5', sma50: null },
      macd: { value: 0.3, histogram: 'n/a' },
      bbands: { upper: NaN },
    });
    expect(summary).toEqual({ sma: { sma20: 101.5 }, macd: { value: 0.3 } });
    expect(readTechnicalSummary({ rsi: {} })).toBeNull();
    expect(readTechnicalSummary([])).toBeNull();
  });

  it('labels alignment, MACD state and band position', () => {
    expect(smaAlignment({ sma20: 3, sma50: 2, sma200: 1 })).toBe('up');
    expect(smaAlignment({ sma20: 1, sma50: 2, sma200: 3 })).toBe('down');
    expect(smaAlignment({ sma20: 2, sma50: 3, sma200: 1 })).toBe('mixed');
    expect([macdState({ value: 1, histogram: 1 }), macdState({ value: -1, histogram: 1 }), macdState({ value: 1, histogram: -1 }), macdState({ value: -1, histogram: -1 })]).toEqual([
      'Bullish', 'Recovering', 'Weakening', 'Bearish',
    ]);
    expect([rangePosition(5, 0, 10), rangePosition(20, 0, 10), rangePosition(-1, 0, 10), rangePosition(5, 5, 5)]).toEqual([50, 100, 0, 50]);
  });
});

describe('RSI rules', () => {
  it.each([
    [30, 1, 0], [31, 0, 0.5], [44.9, 0, 0.5], [45, 0, 0], [55, 0, 0], [55.1, 0.5, 0], [69.9, 0.5, 0], [70, 0, 1],
  ])('RSI %s gives bull %s, bear %s', (value, bull, bear) => {
    expect(technicalScore({ rsi: { value } }, 0)).toMatchObject({ bull, bear });
  });
});
