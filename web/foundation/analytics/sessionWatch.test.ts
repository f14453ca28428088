import { describe, expect, it, vi } from 'vitest';
import { watchSignedInUser } from './sessionWatch';
import type { AnalyticsUser } from './sessionWatch';

describe('watchSignedInUser', () => {
  it('reacts to a change of account and to sign-out, not to repeated updates', () => {
    let user: AnalyticsUser | null = null;
    const listeners: Array<() => void> = [];
    const onSignedIn = vi.fn();
    const onSignedOut = vi.fn();
    watchSignedInUser((l) => {
      listeners.push(l);
      return () => {};
    }, () => user, { onSignedIn, onSignedOut });
    const change = (next: AnalyticsUser | null) => {
      user = next;
      listeners.forEach((l) => l());
    };
    change({ id: 'u-1', role: 'GUEST' });
    change({ id: 'u-1', role: 'GUEST' });
    change({ id: 'u-2' });
    change(null);
    change(null);
    expect(onSignedIn.mock.calls.map(([u]) => (u as AnalyticsUser).id)).toEqual(['u-1', 'u-2']);
    expect(onSignedOut).toHaveBeenCalledTimes(1);
  });

  it('handles a user already signed in when it starts', () => {
    const onSignedIn = vi.fn();
    watchSignedInUser(() => () => {}, () => ({ id: 'u-1' }), { onSignedIn, onSignedOut: vi.fn() });
    expect(onSignedIn).toHaveBeenCalledWith({ id: 'u-1' });
  });
});
