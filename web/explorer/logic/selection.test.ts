import { describe, expect, it } from 'vitest';
import { EMPTY_SELECTION, clickRow, selectAll } from './selection';

// AAPL shows twice: inside a folder and among the unfiled rows.
const order = ['tech:AAPL', 'tech:MSFT', 'chips:NVDA', 'root:AAPL', 'root:BTC-USD'];
const plain = { shift: false, toggle: false };

describe('row selection', () => {
  it.each([
    { name: 'a click selects one row', steps: [['tech:MSFT', plain]], expected: ['tech:MSFT'] },
    { name: 'shift selects the range in display order across a folder boundary', steps: [['tech:MSFT', plain], ['root:AAPL', { shift: true, toggle: false }]], expected: ['tech:MSFT', 'chips:NVDA', 'root:AAPL'] },
    { name: 'shift upwards', steps: [['root:BTC-USD', plain], ['chips:NVDA', { shift: true, toggle: false }]], expected: ['chips:NVDA', 'root:AAPL', 'root:BTC-USD'] },
    { name: 'toggle adds and removes one row of a repeated symbol', steps: [['tech:AAPL', plain], ['root:AAPL', { shift: false, toggle: true }], ['tech:AAPL', { shift: false, toggle: true }]], expected: ['root:AAPL'] },
    { name: 'shift without an anchor selects one row', steps: [['root:AAPL', { shift: true, toggle: false }]], expected: ['root:AAPL'] },
  ] as const)('$name', ({ steps, expected }) => {
    let selection = EMPTY_SELECTION;
    for (const [key, mods] of steps) selection = clickRow(selection, order, key, mods);
    expect([...selection.keys]).toEqual(expected);
  });

  it('select all takes every row', () => {
    expect([...selectAll(order).keys]).toEqual(order);
  });
});
