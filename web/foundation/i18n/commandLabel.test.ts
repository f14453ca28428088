import { describe, expect, it } from 'vitest';
import { commandLabel } from './commandLabel';
import type { Translate } from './translate';

const spanish: Translate = (key, params) =>
  key === 'commandPalette.cmd.openAsset' ? `Abrir ${String(params?.symbol)}` : key;

describe('command labels', () => {
  it.each([
    ['without a translator', undefined, 'openAsset', 'Open AAPL'],
    ['with a translator that knows the command', spanish, 'openAsset', 'Abrir AAPL'],
    ['with a translator that lacks the command', spanish, 'other', 'Open AAPL'],
  ])('%s', (_label, t, key, expected) => {
    expect(commandLabel(key, 'Open {symbol}', { symbol: 'AAPL' }, t)).toBe(expected);
  });
});
