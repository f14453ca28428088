import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../foundation/session/authStore';
import { runSessionEffect } from '../../foundation/session/sessionEffects';
import type { UserRecord } from '../../foundation/session/types';
import { installChatEvents } from './chatEvents';
import { useChatStore } from './chatStore';

const user = (id: string) => ({ id, email: `${id}@example.com`, name: id, role: 'USER', createdAt: '2026-01-01T00:00:00.000Z' }) as UserRecord;

afterEach(() => vi.useRealTimers());

describe('what the chat hears from the page', () => {
  it('follows the persona event, resets on sign-out and drops tabs when another account appears', () => {
    vi.useFakeTimers();
    useAuthStore.setState({ user: user('a') });
    installChatEvents();
    const chat = () => useChatStore.getState();

    window.dispatchEvent(new CustomEvent('vask:set-chat-persona', { detail: { persona: 'trader' } }));
    expect(chat().persona).toBe('trader');
    window.dispatchEvent(new CustomEvent('vask:set-chat-persona', { detail: { persona: 'guru' } }));
    expect(chat().persona).toBe('trader');
    window.dispatchEvent(new CustomEvent('vask:set-chat-persona', { detail: { persona: null } }));
    expect(chat().persona).toBeNull();

    chat().addContext({ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' });
    chat().newTab();
    expect(chat().tabs).toHaveLength(2);
    runSessionEffect('sessionApplied', { user: user('b'), accountChanged: true, restored: false });
    expect(chat().tabs).toHaveLength(1);
    expect(chat().activeTab().currentContext).toEqual([]);

    chat().newTab();
    // The session store removes the account's keys before its sign-out effects run.
    localStorage.removeItem('vask:chatTabs');
    runSessionEffect('signedOut');
    expect(chat().tabs).toHaveLength(1);
    vi.advanceTimersByTime(1_000);
    expect(localStorage.getItem('vask:chatTabs')).toBeNull();
  });
});
