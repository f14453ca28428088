import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { ACCOUNT_LOCAL_KEYS, ALL_KEYS, KEY_FAMILIES, SESSION_KEYS, isCataloguedKey } from './keys';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SKIPPED_DIRS = new Set(['node_modules', 'dist', 'dist-test', 'public', 'scripts']);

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

// A product-prefixed literal; a template literal counts up to its first `${` (a family prefix).
const PREFIXED = String.raw`['"\x60](vask[:.-][^'"\x60\s$]*)`;
const STORAGE_CALL = new RegExp(
  String.raw`(?:(?:localStorage|sessionStorage)\??\.(?:getItem|setItem|removeItem)|\b(?:readString|writeString|removeKey|readJson|writeJson|readFlag|writeFlag))\(\s*` + PREFIXED,
  'g',
);
const KEY_NAMED = new RegExp(String.raw`\b\w*key\w*\s*(?::\s*[\w<>[\]|\s.]+)?[:=]\s*` + PREFIXED, 'gi');
const KEY_LIST = /\b\w*keys\w*\s*(?::\s*[\w<>[\]|\s.]+)?=\s*(?:new Set\(\s*)?\[([^\]]*)\]/gi;

/**
 * The product-prefixed literals a source file uses as storage keys: passed straight to a storage
 * call, or given to a name that says it is a key (`FOO_KEY = '…'`, `key: '…'`, `FOO_KEYS = [...]`).
 * Other prefixed names (in-page events, CSS classes, identities) are not storage and not checked.
 */
export function storageKeyLiterals(source: string): string[] {
  const found: string[] = [];
  for (const pattern of [STORAGE_CALL, KEY_NAMED]) {
    for (const match of source.matchAll(pattern)) if (match[1]) found.push(match[1]);
  }
  for (const list of source.matchAll(KEY_LIST)) {
    for (const match of (list[1] ?? '').matchAll(new RegExp(PREFIXED, 'g'))) if (match[1]) found.push(match[1]);
  }
  return found.filter((name) => !/^vask[:.-]?$/.test(name));
}

describe('the storage key catalogue', () => {
  it('finds keys by how the source uses them', () => {
    const sample = [
      `localStorage.getItem('vask:direct');`,
      `sessionStorage?.setItem("vask:session-flag", '1');`,
      `readJson(\`vask:research-link:v1:\${id}\`, isThing);`,
      `const DRAFT_KEY = 'vask.draft';`,
      `const STORAGE_KEY: string = 'vask-legacy-flag';`,
      `const keys = { drafts: 'not-ours', lastKey: 'vask:last' };`,
      `const OLD_KEYS = ['vask:a', 'vask:b'];`,
      `window.dispatchEvent(new Event('vask:some-event'));`,
      `el.classList.add('vask-shimmer');`,
      `writeString('vask:' + name, value);`,
    ].join('\n');
    expect(storageKeyLiterals(sample).sort()).toEqual(
      ['vask-legacy-flag', 'vask.draft', 'vask:a', 'vask:b', 'vask:direct', 'vask:last', 'vask:research-link:v1:', 'vask:session-flag'].sort(),
    );
  });

  it('declares every storage key the web source uses', () => {
    const uncatalogued: string[] = [];
    for (const file of sourceFiles(WEB_ROOT)) {
      for (const name of storageKeyLiterals(readFileSync(file, 'utf8'))) {
        if (!isCataloguedKey(name)) uncatalogued.push(`${path.relative(WEB_ROOT, file)}: ${name}`);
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
