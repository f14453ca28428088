import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { ACCOUNT_LOCAL_KEYS, ALL_KEYS, KEY_FAMILIES, SESSION_KEYS, isCataloguedKey } from './keys';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SKIPPED_DIRS = new Set(['node_modules', 'dist', 'dist-test', 'public', 'scripts']);

/**
 * Product-prefixed names that are not storage keys: in-page events, the session broadcast channel,
 * the client identities and a few markers that are not keys. A new event name is added here, a new storage key
 * to the catalogue.
 */
const NOT_STORAGE = new Set([
  'vask:toast',
  'vask:auth-logout',
  'vask:auth-succeeded',
  'vask:auth-session',
  'vask:first-chat',
  'vask:set-chat-persona',
  'vask:focus-chat',
  'vask-desktop',
  'vask-web',
  'vask-play',
  'vask-terminal@', // error-report release, followed by the version
  'vask-private', // class that masks an element in session recordings
]);

function sourceFiles(dir: string): string[] {
  const files: string[] = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.') || SKIPPED_DIRS.has(entry.name)) continue;
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) files.push(...sourceFiles(full));
    else if (/\.(ts|tsx)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) && !entry.name.endsWith('.d.ts')) files.push(full);
  }
  return files;
}

/** String and template literals that start with the product prefix; templates up to their first `${`. */
export function prefixedLiterals(source: string): string[] {
  const found: string[] = [];
  const literal = /['"`](vask[:.-][^'"`\s$]*)/g;
  for (const match of source.matchAll(literal)) {
    const name = match[1];
    if (!name) continue;
    if (/^vask[:.-]?$/.test(name)) continue; // a bare prefix being joined to a name
    if (name.startsWith('vask://')) continue; // deep links
    found.push(name);
  }
  return found;
}

describe('the storage key catalogue', () => {
  it('recognises literal forms in source text', () => {
    const sample = `read('vask:sidebarWidth'); x = \`vask:research-link:v1:\${id}\`; y = "vask.debug"; z = 'vask:'; open('vask://auth-callback')`;
    expect(prefixedLiterals(sample)).toEqual(['vask:sidebarWidth', 'vask:research-link:v1:', 'vask.debug']);
  });

  it('declares every product-prefixed key used in the web source', () => {
    const uncatalogued: string[] = [];
    for (const file of sourceFiles(WEB_ROOT)) {
      for (const name of prefixedLiterals(readFileSync(file, 'utf8'))) {
        if (NOT_STORAGE.has(name) || isCataloguedKey(name)) continue;
        uncatalogued.push(`${path.relative(WEB_ROOT, file)}: ${name}`);
      }
    }
    expect(uncatalogued).toEqual([]);
  });

  it('lists only catalogued keys as per-account, never the session keys', () => {
    for (const key of ACCOUNT_LOCAL_KEYS) expect(ALL_KEYS.has(key), key).toBe(true);
    for (const key of Object.values(SESSION_KEYS)) expect(ACCOUNT_LOCAL_KEYS).not.toContain(key);
  });

  it.each([
    ['vask:movers-cache:/market/movers?region=US', true],
    ['vask:tour:welcome:v1', true],
    ['vask:research-link:v1:abc', true],
    ['vask:movers-cache', false],
    ['vask:unknown', false],
  ])('family membership of %s is %s', (key, expected) => {
    expect(isCataloguedKey(key)).toBe(expected);
  });

  it('has no family prefix that swallows an exact key', () => {
    for (const prefix of Object.values(KEY_FAMILIES)) {
      for (const key of ALL_KEYS) expect(key.startsWith(prefix), `${key} under ${prefix}`).toBe(false);
    }
  });
});
