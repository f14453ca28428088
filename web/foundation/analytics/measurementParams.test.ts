import { describe, expect, it } from 'vitest';
import { screenNameFor, trimMeasurementParams } from './measurementParams';

describe('trimMeasurementParams', () => {
  it('cuts names to 40 and texts to 100 characters and writes objects as JSON', () => {
    const trimmed = trimMeasurementParams({
      ['n'.repeat(45)]: 1,
      text: 't'.repeat(150),
      object: { list: 'x'.repeat(200) },
      flag: false,
      none: null,
      missing: undefined,
      infinite: Number.POSITIVE_INFINITY,
    });
    expect(trimmed).toEqual({
      ['n'.repeat(40)]: 1,
      text: 't'.repeat(100),
      object: `{"list":"${'x'.repeat(91)}`,
      flag: false,
    });
  });
});

describe('screenNameFor', () => {
  it.each([
    ['STOCK-AAPL', 'STOCK'],
    ['CRYPTO-BTC', 'CRYPTO'],
    ['FOREX-EURUSD', 'FOREX'],
    ['COMMODITY-CL=F', 'COMMODITY'],
    ['portfolio', 'portfolio'],
    ['dashboard', 'dashboard'],
  ])('%s is reported as %s', (panelId, screenName) => {
    expect(screenNameFor(panelId)).toBe(screenName);
  });
});
