// @vitest-environment node
/**
 * The lint run, on planted files: each fixture is handed to the real ESLint command as if it
 * stood at a path inside the tree, and the run must fail exactly when the fixture breaks the
 * import layers.
 */
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const WEB = join(dirname(fileURLToPath(import.meta.url)), '..');
const ESLINT = join(WEB, 'node_modules', 'eslint', 'bin', 'eslint.js');

function lintAs(fixture: string, standsAt: string): Promise<{ code: number; output: string }> {
  const source = readFileSync(join(WEB, 'lint', 'fixtures', fixture), 'utf8');
  return new Promise((resolve, reject) => {
    const child = execFile(
      process.execPath,
      [ESLINT, '--max-warnings=0', '--stdin', '--stdin-filename', standsAt],
      { cwd: WEB, timeout: 50_000 },
      (error, stdout, stderr) => {
        if (error && typeof error.code !== 'number') reject(error);
        else resolve({ code: error ? Number(error.code) : 0, output: `${stdout}${stderr}` });
      },
    );
    child.stdin?.end(source);
  });
}

describe('import layers', () => {
  it.each([
    ['the foundation importing a feature', 'backImport.ts', 'foundation/boot/planted.ts', 'foundation/ imports no feature'],
    ['a feature importing past another feature’s index.ts', 'featureInternals.ts', 'assistant/store/planted.ts', 'only through their index.ts'],
    ['a feature importing the app', 'appImport.ts', 'dashboard/planted.ts', 'restricted zone'],
    ['ui importing a feature', 'shallowBackImport.ts', 'ui/planted.ts', 'ui/ imports no feature'],
    ['the market module importing a feature', 'shallowBackImport.ts', 'market/planted.ts', 'market/ imports only foundation/'],
  ])('fails the run on %s', async (_name, fixture, standsAt, message) => {
    const { code, output } = await lintAs(fixture, standsAt);
    expect(code, output).toBe(1);
    expect(output).toContain('import/no-restricted-paths');
    expect(output).toContain(message);
  }, 60_000);

  it.each([
    ['a feature using another through its index.ts and the market module', 'throughIndex.ts', 'assistant/store/planted.ts'],
    ['the app importing a feature’s internals', 'featureInternals.ts', 'app/screens/planted.ts'],
  ])('passes %s', async (_name, fixture, standsAt) => {
    const { code, output } = await lintAs(fixture, standsAt);
    expect(output.trim()).toBe('');
    expect(code).toBe(0);
  }, 60_000);
});
