import { afterEach, describe, expect, it, vi } from 'vitest';
import { chooseInterfaceLanguage } from './chooseLocale';

describe('choosing the interface language', () => {
  it.each([
    [null, 'es-MX', 'es'],
    [null, 'pt-BR', 'en'],
    [null, 'DE-at', 'de'],
    [null, 'fr-CA', 'fr'],
    [null, undefined, 'en'],
    ['fr', 'es-ES', 'fr'],
    ['pt', 'de-DE', 'de'],
    ['auto', 'es', 'es'],
  ])('override %s and system %s give %s', (override, system, expected) => {
    expect(chooseInterfaceLanguage(override, system)).toBe(expected);
  });
});

describe('the locale store', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  async function loadWithSystemLanguage(tag: string) {
    vi.stubGlobal('navigator', { ...navigator, language: tag });
    vi.resetModules();
    return import('./localeStore');
  }

  it('follows the system at load, applies an override, and "auto" returns to the system language', async () => {
    const store = await loadWithSystemLanguage('es-MX');
    expect(store.currentLocale()).toBe('es');
    expect(store.rawLocale()).toBe('es-MX');
    store.setLocaleOverride('de');
    expect(localStorage.getItem('vask:locale-override')).toBe('de');
    expect(store.currentLocale()).toBe('de');
    expect(store.rawLocale()).toBe('de');
    store.setLocaleOverride('auto');
    expect(localStorage.getItem('vask:locale-override')).toBeNull();
    expect(store.currentLocale()).toBe('es');
    expect(store.rawLocale()).toBe('es-MX');
  });

  it('reads a stored override at load and ignores one it does not know', async () => {
    localStorage.setItem('vask:locale-override', 'fr');
    expect((await loadWithSystemLanguage('en-US')).currentLocale()).toBe('fr');
    localStorage.setItem('vask:locale-override', 'pt');
    expect((await loadWithSystemLanguage('en-US')).currentLocale()).toBe('en');
  });

  it('notifies subscribers only when the language really changes', async () => {
    const { useLocaleStore } = await loadWithSystemLanguage('en-US');
    const listener = vi.fn();
    useLocaleStore.subscribe(listener);
    useLocaleStore.getState().setLocale('en');
    expect(listener).not.toHaveBeenCalled();
    useLocaleStore.getState().setLocale('fr');
    expect(listener).toHaveBeenCalledTimes(1);
  });
});
