import { describe, expect, it } from 'vitest';
import { deskStepDone } from './deskPicker';

const desks = (...names: string[]) => JSON.stringify(names.map((name, i) => ({ id: `ws-${i}`, name, createdAt: 0, updatedAt: 0, snapshot: {} })));

describe('the desk step', () => {
  it.each([
    ['a new account', null, null, false],
    ['the flag is set', '1', null, true],
    ['another flag value', 'yes', null, false],
    ['only the starter desks', null, desks('Macro desk', 'Crypto trader', 'Today'), false],
    ['starter names with other case and spaces', null, desks('  MACRO DESK ', 'crypto Trader', ' today'), false],
    ['a desk of the account\'s own', null, desks('Macro desk', 'IBEX'), true],
    ['an unreadable list', null, '{not json', false],
    ['entries without a name', null, JSON.stringify([{ id: 'x' }, 3]), false],
  ])('%s', (_case, flag, stored, done) => {
    expect(deskStepDone(flag, stored)).toBe(done);
  });
});
