import { afterEach, describe, expect, it, vi } from 'vitest';
import { SessionPersistence } from './sessionPersistence';
import { GET_LIMIT_MS, OPEN_LIMIT_MS, ShellSessionStore } from './shellStore';
import { FakeShellStore } from './testing/fakeShellStore';

const SESSION = { accessToken: 'at-1', refreshToken: 'rt-1', userJson: '{"id":"u1","email":"a@b.c"}' };
const ROTATED = { accessToken: 'at-2', refreshToken: 'rt-2', userJson: SESSION.userJson };

function inShell(fake: FakeShellStore) {
  return new SessionPersistence(new ShellSessionStore(fake.invoke));
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('session persistence in the shell', () => {
  it('writes the three keys as one record: all set, then a single save', async () => {
    const fake = new FakeShellStore();
    const persistence = inShell(fake);
    await persistence.write(SESSION);
    await persistence.write(ROTATED);
    expect(fake.saves).toEqual([
      { 'vask:accessToken': 'at-1', 'vask:refreshToken': 'rt-1', 'vask:user': SESSION.userJson },
      { 'vask:accessToken': 'at-2', 'vask:refreshToken': 'rt-2', 'vask:user': SESSION.userJson },
    ]);
    expect(fake.commands.find((c) => c.command === 'plugin:store|load')?.args).toEqual({
      path: 'session.json',
      options: { autoSave: false },
    });
  });

  it('reads back what was written and mirrors only the user record to local storage', async () => {
    const fake = new FakeShellStore();
    await inShell(fake).write(SESSION);
    expect(await inShell(fake).read()).toEqual(SESSION);
    expect(localStorage.getItem('vask:user')).toBe(SESSION.userJson);
    expect(localStorage.getItem('vask:accessToken')).toBeNull();
    expect(localStorage.getItem('vask:refreshToken')).toBeNull();
  });

  it('reads a user record stored as an object by an older build', async () => {
    const fake = new FakeShellStore({ 'vask:accessToken': 'a', 'vask:refreshToken': 'r', 'vask:user': { id: 'u1' } });
    expect((await inShell(fake).read()).userJson).toBe('{"id":"u1"}');
  });

  it('clears the keys in the store and in local storage', async () => {
    const fake = new FakeShellStore();
    const persistence = inShell(fake);
    await persistence.write(SESSION);
    await persistence.clear();
    expect(fake.disk).toEqual({});
    expect(localStorage.getItem('vask:user')).toBeNull();
    expect(await persistence.read()).toEqual({ accessToken: null, refreshToken: null, userJson: null });
  });

  it('falls back to this page after the store does not open in 3 s, and closes the late handle', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fake = new FakeShellStore();
    let release!: (rid: number) => void;
    const slowLoad = new Promise<number>((resolve) => (release = resolve));
    const invoke = (command: string, args?: Record<string, unknown>) =>
      command === 'plugin:store|load' ? slowLoad : fake.invoke(command, args);
    const persistence = new SessionPersistence(new ShellSessionStore(invoke));
    const writing = persistence.write(SESSION);
    await vi.advanceTimersByTimeAsync(2 * OPEN_LIMIT_MS);
    await writing;
    const reading = persistence.read();
    await vi.advanceTimersByTimeAsync(2 * OPEN_LIMIT_MS);
    expect((await reading).accessToken).toBe('at-1');
    expect(localStorage.getItem('vask:accessToken')).toBeNull();
    release(7);
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.closed).toContain(7);
  });

  it('reopens the store once when a read does not answer, then uses it', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fake = new FakeShellStore({ 'vask:accessToken': 'a', 'vask:refreshToken': 'r', 'vask:user': '{"id":"u"}' });
    let firstGet = true;
    const invoke = (command: string, args?: Record<string, unknown>) => {
      if (command === 'plugin:store|get' && firstGet) {
        firstGet = false;
        return new Promise(() => {});
      }
      return fake.invoke(command, args);
    };
    const reading = new SessionPersistence(new ShellSessionStore(invoke)).read();
    await vi.advanceTimersByTimeAsync(GET_LIMIT_MS);
    expect((await reading).accessToken).toBe('a');
    expect(fake.count('plugin:store|load')).toBe(2);
  });

  it('reopens a stale handle and writes again', async () => {
    const fake = new FakeShellStore();
    const persistence = inShell(fake);
    await persistence.write(SESSION);
    fake.invalidateHandles();
    await persistence.write(ROTATED);
    expect(fake.disk['vask:refreshToken']).toBe('rt-2');
    expect(fake.count('plugin:store|load')).toBe(2);
  });

  it('raises other store failures', async () => {
    const fake = new FakeShellStore();
    fake.failNext.set('save', 'disk full');
    await expect(inShell(fake).write(SESSION)).rejects.toBe('disk full');
  });

  it('moves tokens an older build left in local storage into the store', async () => {
    localStorage.setItem('vask:accessToken', 'old-at');
    localStorage.setItem('vask:refreshToken', 'old-rt');
    localStorage.setItem('vask:user', '{"id":"u9"}');
    const fake = new FakeShellStore();
    const stored = await inShell(fake).read();
    expect(stored).toEqual({ accessToken: 'old-at', refreshToken: 'old-rt', userJson: '{"id":"u9"}' });
    expect(fake.disk).toMatchObject({ 'vask:accessToken': 'old-at', 'vask:refreshToken': 'old-rt' });
    expect(localStorage.getItem('vask:accessToken')).toBeNull();
    expect(localStorage.getItem('vask:refreshToken')).toBeNull();
  });

  it('lets a read wait for the write queued before it', async () => {
    const fake = new FakeShellStore();
    const persistence = inShell(fake);
    const write = persistence.writeTokens('legacy-at', 'legacy-rt');
    const read = persistence.read();
    await write;
    expect((await read).refreshToken).toBe('legacy-rt');
  });
});

describe('session persistence without the shell', () => {
  it('keeps tokens in memory only and the user record in local storage', async () => {
    const persistence = new SessionPersistence(null);
    await persistence.write(SESSION);
    expect(await persistence.read()).toEqual(SESSION);
    expect(localStorage.getItem('vask:user')).toBe(SESSION.userJson);
    expect(Object.keys(localStorage).filter((k) => k.includes('Token'))).toEqual([]);
    // A new page has no tokens.
    expect(await new SessionPersistence(null).read()).toEqual({ accessToken: null, refreshToken: null, userJson: SESSION.userJson });
  });
});
