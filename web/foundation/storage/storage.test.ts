import { afterEach, describe, expect, it, vi } from 'vitest';
import { listKeys, readFlag, readJson, readString, removeKey, writeFlag, writeJson, writeString } from './storage';

function throwingStorage(): Storage {
  const fail = () => {
    throw new DOMException('denied', 'SecurityError');
  };
  return {
    get length(): number {
      return fail();
    },
    key: fail,
    getItem: fail,
    setItem: fail,
    removeItem: fail,
    clear: fail,
  } as unknown as Storage;
}

const isNumberList = (v: unknown): v is number[] => Array.isArray(v) && v.every((n) => typeof n === 'number');

describe('storage that throws on every call', () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each(['local', 'session'] as const)('reads defaults and skips writes in %s storage', (kind) => {
    vi.stubGlobal(kind === 'local' ? 'localStorage' : 'sessionStorage', throwingStorage());
    expect(readString('vask:sidebarWidth', kind)).toBeNull();
    expect(writeString('vask:sidebarWidth', '240', kind)).toBe(false);
    expect(() => removeKey('vask:sidebarWidth', kind)).not.toThrow();
    expect(listKeys(kind)).toEqual([]);
    expect(readJson('vask:openTabs', isNumberList, { kind })).toBeNull();
    expect(writeJson('vask:openTabs', [1], kind)).toBe(false);
    expect(readFlag('vask.debug', '1', kind)).toBe(false);
    expect(() => writeFlag('vask.debug', true, '1', kind)).not.toThrow();
  });

  it('treats a storage object that cannot even be reached as unavailable', () => {
    const original = Object.getOwnPropertyDescriptor(globalThis, 'localStorage')!;
    Object.defineProperty(globalThis, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    try {
      expect(readString('vask:chatWidth')).toBeNull();
      expect(writeString('vask:chatWidth', '1')).toBe(false);
    } finally {
      Object.defineProperty(globalThis, 'localStorage', original);
    }
  });
});

describe('readJson', () => {
  it.each([
    ['text that is not JSON', '{not json'],
    ['JSON of the wrong shape', '{"a":1}'],
    ['a list with a wrong element', '[1,"two"]'],
  ])('treats %s as absent and keeps it unless asked to remove it', (_label, raw) => {
    localStorage.setItem('vask:openTabs', raw);
    expect(readJson('vask:openTabs', isNumberList)).toBeNull();
    expect(localStorage.getItem('vask:openTabs')).toBe(raw);
    expect(readJson('vask:openTabs', isNumberList, { removeInvalid: true })).toBeNull();
    expect(localStorage.getItem('vask:openTabs')).toBeNull();
  });

  it('round-trips a valid value', () => {
    expect(writeJson('vask:openTabs', [1, 2, 3])).toBe(true);
    expect(readJson('vask:openTabs', isNumberList)).toEqual([1, 2, 3]);
  });

  it('refuses values that cannot be serialised without touching the stored one', () => {
    localStorage.setItem('vask:openTabs', '[1]');
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(writeJson('vask:openTabs', cyclic)).toBe(false);
    expect(localStorage.getItem('vask:openTabs')).toBe('[1]');
  });
});

describe('flags', () => {
  it.each([
    ['1', '1', true],
    ['true', 'true', true],
    ['yes', '1', false],
    ['yes', 'true', false],
    ['true', '1', false],
    ['1', 'true', false],
    ['0', '1', false],
  ] as const)('stored %j read with on-value %j is %s', (stored, onValue, expected) => {
    localStorage.setItem('vask.debug', stored);
    expect(readFlag('vask.debug', onValue)).toBe(expected);
  });

  it('writes the on-value and removes the key when switched off', () => {
    writeFlag('vask:analytics-opt-out', true, 'true');
    expect(localStorage.getItem('vask:analytics-opt-out')).toBe('true');
    writeFlag('vask:analytics-opt-out', false, 'true');
    expect(localStorage.getItem('vask:analytics-opt-out')).toBeNull();
  });
});
