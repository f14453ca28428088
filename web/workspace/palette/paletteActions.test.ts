import { describe, expect, it } from 'vitest';
import { parseOperator, parsePaletteAction } from './paletteActions';

describe('parsePaletteAction', () => {
  it.each([
    ['not a slash query', 'AAPL', null],
    ['an unknown command', '/sec AAPL', null],
    ['a bare slash', '/', { kind: 'help' }],
    ['help', '/help', { kind: 'help' }],
    ['question mark', '/?', { kind: 'help' }],
    ['watchlist alias', '/wl', { kind: 'watchlist' }],
    ['a named template', '/template Macro', { kind: 'template', template: 'macro' }],
    ['a persona name goes to the picker', '/template trader', { kind: 'template', template: null }],
    ['tpl alias', '/tpl crypto', { kind: 'template', template: 'crypto' }],
    ['a note', '/note aapl Strong quarter, watch margins', { kind: 'note', symbol: 'AAPL', content: 'Strong quarter, watch margins' }],
    ['a note without a symbol', '/notes ???', { kind: 'note', symbol: null, content: '' }],
    [
      'a full alert',
      '/alert aapl crosses up 200 breakout',
      { kind: 'alert', symbol: 'AAPL', operator: 'CROSSES_UP', threshold: 200, message: 'breakout' },
    ],
    ['an alert with money and a memo', '/a TSLA > $1,250.5 take profit', { kind: 'alert', symbol: 'TSLA', operator: 'GT', threshold: 1250.5, message: 'take profit' }],
    ['a percent change', '/alerts nvda change< -5% dip', { kind: 'alert', symbol: 'NVDA', operator: 'CHANGE_LT', threshold: -5, message: 'dip' }],
    ['a negative level stays in the memo', '/alert AAPL lt -3 odd', { kind: 'alert', symbol: 'AAPL', operator: 'LT', threshold: null, message: '-3 odd' }],
    ['an alert without an operator', '/alert AAPL', { kind: 'alert', symbol: 'AAPL', operator: null, threshold: null, message: '' }],
    ['an alert without a threshold', '/alert AAPL >', { kind: 'alert', symbol: 'AAPL', operator: 'GT', threshold: null, message: '' }],
    ['an alert without a symbol', '/alert', { kind: 'alert', symbol: null, operator: null, threshold: null, message: '' }],
    ['a mapped name', '/alert gold > 2400', { kind: 'alert', symbol: 'GC=F', operator: 'GT', threshold: 2400, message: '' }],
  ])('%s', (_, query, parsed) => {
    expect(parsePaletteAction(query)).toEqual(parsed);
  });
});

describe('parseOperator', () => {
  it.each([
    ['>=', 'GT'],
    ['gt', 'GT'],
    ['<=', 'LT'],
    ['Crosses Up', 'CROSSES_UP'],
    ['cross>', 'CROSSES_UP'],
    ['crosses-down', 'CROSSES_DN'],
    ['pct>', 'CHANGE_GT'],
    ['changelt', 'CHANGE_LT'],
    ['=', null],
  ])('%s → %s', (text, operator) => {
    expect(parseOperator(text)).toBe(operator);
  });
});
