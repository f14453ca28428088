import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiChatTransport } from './chatTransport';

afterEach(() => vi.unstubAllGlobals());

describe('conversation creation', () => {
  it('never shares one creation between two tabs that ask at the same moment', async () => {
    let counter = 0;
    const fetchMock = vi.fn(async () => new Response(JSON.stringify({ id: `conv-${++counter}` }), { status: 201 }));
    vi.stubGlobal('fetch', fetchMock);
    const ids = await Promise.all([apiChatTransport.createConversation(() => {}), apiChatTransport.createConversation(() => {})]);
    expect(ids.sort()).toEqual(['conv-1', 'conv-2']);
    const keys = fetchMock.mock.calls.map((call) => new Headers((call as unknown as [string, RequestInit])[1].headers).get('Idempotency-Key'));
    expect(new Set(keys).size).toBe(2);
  });

  it('reads no id from a reply without one', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('{}', { status: 201 })));
    expect(await apiChatTransport.createConversation(() => {})).toBeNull();
  });
});
