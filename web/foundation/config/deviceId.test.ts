import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

async function freshModule() {
  vi.resetModules();
  return import('./deviceId');
}

describe('device id', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('creates a UUID once, stores it and returns the same one afterwards', async () => {
    const { getOrCreateDeviceId } = await freshModule();
    const id = getOrCreateDeviceId();
    expect(id).toMatch(/^[0-9a-f-]{36}$/);
    expect(localStorage.getItem('vask.deviceId')).toBe(id);
    expect(getOrCreateDeviceId()).toBe(id);
    expect((await freshModule()).getOrCreateDeviceId()).toBe(id);
  });

  it('falls back to a time-based id without random UUIDs', async () => {
    vi.stubGlobal('crypto', {});
    const { getOrCreateDeviceId } = await freshModule();
    expect(getOrCreateDeviceId()).toMatch(/^vask-[0-9a-z]+-[0-9a-z]{8}$/);
  });

  it('is null when local storage cannot keep it', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const { getOrCreateDeviceId } = await freshModule();
    expect(getOrCreateDeviceId()).toBeNull();
  });
});
