import { describe, expect, it } from 'vitest';
import {
  chainTables,
  holdingsFor,
  isFilerShareClass,
  premiumSplit,
  putCallRatio,
  readHoldings13F,
  readOptionChain,
  readOptionMonitor,
  readOptionsBundle,
  readSearch13F,
  search13FAmount,
  readTranscripts,
  readTranscriptText,
  sweepCount,
  type Filing13F,
} from './optionsReaders';

const ok = (data: unknown) => ({ available: true, data, reason: null });

describe('options chain', () => {
  it.each([
    ['not a record', [], null],
    ['unavailable', { unavailable: true, contracts: [] }, null],
  ])('%s reads as null', (_name, reply, expected) => {
    expect(readOptionChain(reply)).toBe(expected);
  });

  it('keeps contracts with a type and a finite strike, numbers from numeric strings', () => {
    const chain = readOptionChain({
      underlyingPrice: '190.5',
      expirations: ['2026-12-18', 7, ''],
      contracts: [
        { type: 'CALL', strike: '190', bid: 1.2, ask: 'x', openInterest: 10, expirationDate: '2026-12-18' },
        { type: 'straddle', strike: 190 },
        { type: 'put', strike: 'NaN' },
        { type: 'put', strike: Infinity },
        null,
      ],
      totalCallVolume: 100,
      totalPutVolume: '25',
    });
    expect(chain).toEqual({
      underlyingPrice: 190.5,
      expirations: ['2026-12-18'],
      contracts: [{ type: 'call', strike: 190, bid: 1.2, openInterest: 10, expirationDate: '2026-12-18' }],
      totalCallVolume: 100,
      totalPutVolume: 25,
    });
  });

  it('tables take the first 8 of each type for the chosen expiration', () => {
    const contracts = Array.from({ length: 40 }, (_, i) => ({ type: i % 2 ? 'put' : 'call', strike: 100 + i, expirationDate: i < 30 ? 'A' : 'B' }));
    const chain = readOptionChain({ contracts })!;
    const a = chainTables(chain, 'A');
    expect(a.calls.map((c) => c.strike)).toEqual([100, 102, 104, 106, 108, 110, 112, 114]);
    expect(a.puts).toHaveLength(8);
    expect(chainTables(chain, 'B').calls.map((c) => c.strike)).toEqual([130, 132, 134, 136, 138]);
  });

  it.each([
    [100, 50, 0.5],
    [50, 100, 2],
    [0, 100, undefined],
    [undefined, 100, undefined],
    [100, 0, 0],
  ])('P/C with calls %s and puts %s is %s (put ÷ call)', (calls, puts, expected) => {
    expect(putCallRatio(calls, puts)).toBe(expected);
  });

  it('reads a 2,000-contract chain in one pass', () => {
    const contracts = Array.from({ length: 2000 }, (_, i) => ({ type: i % 2 ? 'put' : 'call', strike: i, bid: 1, ask: 2, openInterest: i, expirationDate: '2026-12-18' }));
    const chain = readOptionChain({ underlyingPrice: 1000, expirations: ['2026-12-18'], contracts });
    expect(chain?.contracts).toHaveLength(2000);
  });
});

describe('options monitor', () => {
  it('reads rows, the default expiration and the data-plan flag', () => {
    expect(
      readOptionMonitor({
        calls: [{ strike: 100, bid: 1, ask: 2, volume: '5', openInterest: 9 }, { bid: 1 }],
        puts: 'nope',
        expirations: ['2026-12-18', '2027-01-15'],
        expiration: '2026-12-18',
        underlyingPrice: 101,
        atmStrike: 100,
        unavailable: 'yes',
      }),
    ).toEqual({
      calls: [{ strike: 100, bid: 1, ask: 2, volume: 5, openInterest: 9 }],
      puts: [],
      expirations: ['2026-12-18', '2027-01-15'],
      expiration: '2026-12-18',
      underlyingPrice: 101,
      atmStrike: 100,
      unavailable: false,
    });
    expect(readOptionMonitor({ unavailable: true })?.unavailable).toBe(true);
    expect(readOptionMonitor('x')).toBeNull();
  });
});

describe('options bundle', () => {
  it.each([
    [{ type: 'C', total_premium: '125000.5' }, { side: 'call', premium: 125000.5 }],
    [{ option_type: 'p', premium: 10 }, { side: 'put', premium: 10 }],
    [{ type: 'put', option_type: 'call' }, { side: 'put' }],
    [{ type: 'x' }, { side: 'unknown' }],
    [{ type: '', option_type: 'c', expiry: '', expiration: '2026-12-18' }, { side: 'call', expiry: '2026-12-18' }],
    [{ type: 'call', total_size: '', volume: 7, size: 9 }, { side: 'call', size: 7 }],
    [{ type: 'call', has_floor: true, has_sweep: true }, { side: 'call', tag: 'sweep' }],
    [{ type: 'call', has_multileg: true, has_floor: true }, { side: 'call', tag: 'floor' }],
    [{ type: 'call', has_multileg: true, alert_rule: 'RepeatedHits', executed_at: 'T' }, { side: 'call', tag: 'multi', rule: 'RepeatedHits', firedAt: 'T' }],
  ])('flow row %j reads %j', (row, expected) => {
    const bundle = readOptionsBundle({ flow: ok([row]) })!;
    expect(bundle.flow).toEqual({ available: true, data: [expected] });
  });

  it('flow rows also come from the record\'s data list', () => {
    expect(readOptionsBundle({ flow: ok({ data: [{ type: 'put' }] }) })!.flow).toEqual({ available: true, data: [{ side: 'put' }] });
  });

  it.each([
    ['missing section', undefined, 'invalid_json'],
    ['not available, no reason', { available: false, data: [] }, 'internal_error'],
    ['not available with reason', { available: false, reason: 'plan_limit' }, 'plan_limit'],
    ['available with a string', { available: true, data: 'oops' }, 'invalid_json'],
    ['available without data', { available: true }, 'invalid_json'],
  ])('%s is unavailable with its reason', (_name, section, reason) => {
    const bundle = readOptionsBundle({ flow: section, darkpool: ok([]) })!;
    expect(bundle.flow).toEqual({ available: false, reason });
    expect(bundle.darkpool).toEqual({ available: true, data: [] });
  });

  it.each([
    [{ call_volume: 200, put_volume: 100, call_premium: 300, put_premium: 100 }, { putCallRatio: 0.5, callPremiumShare: 0.75 }],
    [{ total_call_volume: '3', total_put_volume: '1' }, { putCallRatio: 0.333 }],
    [{ call_volume: 0, put_volume: 10 }, { putCallRatio: undefined }],
    [{ call_premium: 0, put_premium: 0 }, { callPremiumShare: undefined }],
    [{ call_premium: 10 }, { callPremiumShare: undefined }],
    [{ data: { call_oi: 4, put_oi: 6, avg30_day_call_volume: 8, date: '2026-12-16' } }, { callOpenInterest: 4, putOpenInterest: 6, avgCallVolume30d: 8, date: '2026-12-16' }],
  ])('options volume %j gives %j', (data, expected) => {
    const part = readOptionsBundle({ optionsVolume: ok(data) })!.optionsVolume;
    expect(part.available).toBe(true);
    const read: Record<string, unknown> = part.available ? { ...part.data } : {};
    expect(Object.fromEntries(Object.keys(expected).map((key) => [key, read[key]]))).toEqual(expected);
  });

  it.each([
    [{ size: 100, price: 12.345 }, 1234.5],
    [{ volume: 3, nbbo_price: '1.0051' }, 3.02],
    [{ size: 100, price: 10, value: 5 }, 5],
    [{ size: 100 }, undefined],
  ])('dark-pool print %j has notional %s', (print, notional) => {
    const part = readOptionsBundle({ darkpool: ok([print]) })!.darkpool;
    expect(part.available && part.data[0]?.notional).toBe(notional);
  });

  it.each([
    [[{ date: '2026-12-15', call_gamma: -9 }, { date: '2026-12-16', call_gamma: 5, put_gamma: -5 }], 0, 'long'],
    [[{ date: '2026-12-16', call_gamma: 1, put_gamma: -3 }], -2, 'short'],
    [[{ date: '2026-12-16', put_gamma: '4' }], 4, 'long'],
    [[{ date: '2026-12-16', call_delta: 1 }], undefined, 'unknown'],
    [[], undefined, 'unknown'],
  ])('gamma rows %j: net %s, regime %s', (rows, net, regime) => {
    const part = readOptionsBundle({ gex: ok(rows) })!.gex;
    expect(part.available && part.data.netGamma).toBe(net);
    expect(part.available && part.data.regime).toBe(regime);
  });

  it('max pain rows are sorted by expiry', () => {
    const part = readOptionsBundle({ maxPain: ok([{ expiry: '2027-01-15', max_pain: 1 }, { expiry: '2026-12-18', max_pain: '2', close: 3 }]) })!.maxPain;
    expect(part).toEqual({ available: true, data: [{ expiry: '2026-12-18', maxPain: 2, close: 3 }, { expiry: '2027-01-15', maxPain: 1 }] });
  });

  it('counts sweeps, not rows', () => {
    const part = readOptionsBundle({ flow: ok([{ type: 'c', has_sweep: true }, { type: 'p', has_floor: true }, { type: 'c' }, { type: 'p', has_sweep: true }]) })!.flow;
    expect(part.available && sweepCount(part.data)).toBe(2);
  });

  it.each([
    [0.75, { call: 75, put: 25 }],
    [0.3333, { call: 33, put: 67 }],
    [0.995, { call: 100, put: 0 }],
  ])('premium share %s splits into %j', (share, split) => {
    expect(premiumSplit(share)).toEqual(split);
  });

  it('a reply that is not an object is null', () => {
    expect(readOptionsBundle([])).toBeNull();
  });
});

describe('13F holdings', () => {
  const filing: Filing13F = readHoldings13F({
    filerName: 'Berkshire Hathaway Inc',
    reportDate: '2026-09-30',
    holdings: [
      { issuer: 'APPLE INC', ticker: 'AAPL', valueUsd: 1, shares: 2 },
      { issuer: 'APPLIED MATERIALS INC', ticker: 'AMAT', valueUsd: 3, shares: 4 },
      { issuer: 'BANK OF AMERICA CORP', ticker: 'BAC' },
      { issuer: 7, ticker: 'NOPE' },
      ...Array.from({ length: 20 }, (_, i) => ({ issuer: `CO ${i}`, ticker: `C${i}` })),
    ],
  })!;

  it('drops holdings without an issuer', () => {
    expect(filing.holdings.some((h) => h.ticker === 'NOPE')).toBe(false);
  });

  it.each([
    ['AAPL', ['AAPL']],
    ['AAPL.US', ['AAPL']],
    ['aapl', ['AAPL']],
    ['APPL', []],
    ['AMAT', ['AMAT']],
    ['APP', []],
    ['MSFT', []],
  ])('%s lists %j, matched by ticker', (symbol, tickers) => {
    const shown = holdingsFor(symbol, filing);
    expect(shown.own).toBe(false);
    expect(shown.holdings.map((h) => h.ticker)).toEqual(tickers);
  });

  it.each(['BRK', 'BRK-A', 'BRK.B', 'BRK/B', 'brk.b.us'])('%s is the filer itself: its top 15', (symbol) => {
    expect(isFilerShareClass(symbol)).toBe(true);
    const shown = holdingsFor(symbol, filing);
    expect(shown.own).toBe(true);
    expect(shown.holdings).toHaveLength(15);
  });

  it.each(['BRKR', 'BRK-C', 'ABRK'])('%s is not the filer', (symbol) => {
    expect(isFilerShareClass(symbol)).toBe(false);
  });
});

describe('transcripts', () => {
  it('keeps calls with an integer year and a quarter 1–4', () => {
    expect(
      readTranscripts({
        note: 'Simulated calls',
        transcripts: [
          { year: 2026, quarter: 3, date: '2026-10-30', excerpt: 'Good afternoon', content: 'Full text' },
          { year: '2026', quarter: '2' },
          { year: 2026, quarter: 5 },
          { year: 2026.5, quarter: 1 },
          { quarter: 1 },
        ],
      }),
    ).toEqual({
      note: 'Simulated calls',
      transcripts: [
        { year: 2026, quarter: 3, date: '2026-10-30', excerpt: 'Good afternoon', content: 'Full text' },
        { year: 2026, quarter: 2 },
      ],
    });
    expect(readTranscripts(null)).toBeNull();
  });

  it.each([
    [{ transcripts: [{ year: 2026, quarter: 1, content: 'Q1' }, { year: 2026, quarter: 2, content: 'Q2' }] }, 'Q2'],
    [{ transcripts: [{ year: 2025, quarter: 4, content: 'other quarter' }] }, null],
    [{ transcripts: [{ year: 2026, quarter: 2 }] }, null],
    ['bad', null],
  ])('full text of 2026 Q2 from %j is %j', (reply, expected) => {
    expect(readTranscriptText(reply, 2026, 2)).toBe(expected);
  });
});

describe('13F search', () => {
  it('names a result by filer, else by CIK, and drops the nameless', () => {
    expect(
      readSearch13F({
        note: 'Latest filings',
        results: [{ name: 'Berkshire Hathaway Inc', value: 12_345_678 }, { cik: '1067983', shares: '1200' }, { value: 5 }, 'x'],
      }),
    ).toEqual({ note: 'Latest filings', results: [{ name: 'Berkshire Hathaway Inc', value: 12_345_678 }, { name: 'CIK 1067983', shares: 1200 }] });
    expect(readSearch13F('oops')).toBeNull();
  });

  it.each([
    [{ name: 'A', value: 12_345_678, shares: 9 }, '$12.3M'],
    [{ name: 'A', shares: 1200 }, '1,200 sh'],
    [{ name: 'A' }, '—'],
  ])('%j reads %s', (result, expected) => {
    expect(search13FAmount(result, 'en')).toBe(expected);
  });
});
