// Lint of the web UI: TypeScript and React hook rules, and the one-way import layers.
//
//   app/                 on top: boot gate, boot screens, text and panel registration
//   <feature>/           every other folder; uses foundation/, ui/ and market/, and other
//                        features only through their index.ts
//   market/, ui/         shared modules: import foundation/ and nothing above it
//   foundation/          the spine: imports ui/ at most, never a feature or the app
import { readdirSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import importPlugin from 'eslint-plugin-import';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

const ROOT = dirname(fileURLToPath(import.meta.url));

/** Folders that are layers rather than features, and folders that hold no source. */
const LAYERS = ['app', 'foundation', 'ui', 'market'];
const NOT_SOURCE = new Set(['node_modules', 'public', 'scripts', 'dist', 'dist-test', 'lint']);

export const FEATURES = readdirSync(ROOT, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !entry.name.startsWith('.'))
  .map((entry) => entry.name)
  .filter((name) => !LAYERS.includes(name) && !NOT_SOURCE.has(name))
  .sort();

const outside = (...allowed) => ({ from: '.', except: ['./node_modules', ...allowed] });

const layerZones = [
  { target: './foundation', ...outside('./foundation', './ui', './package.json'), message: 'foundation/ imports no feature and not the app.' },
  { target: './ui', ...outside('./ui', './foundation'), message: 'ui/ imports no feature and not the app.' },
  { target: './market', ...outside('./market', './foundation'), message: 'market/ imports only foundation/.' },
];

/** A feature reaches another feature only through its index.ts. */
const featureZones = FEATURES.map((feature) => ({
  target: `./${feature}`,
  ...outside(
    `./${feature}`,
    './foundation',
    './ui',
    './market',
    ...FEATURES.filter((other) => other !== feature).map((other) => `./${other}/index.ts`),
  ),
  message: 'Features use foundation/, ui/, market/ and other features only through their index.ts.',
}));

/** Test files may reach other features' test helpers, but the layers below stay closed. */
const testFeatureZones = FEATURES.map((feature) => ({
  target: `./${feature}`,
  from: './app',
  message: 'Features never import the app.',
}));

const TESTS = ['**/*.test.ts', '**/*.test.tsx', '**/testing/**', 'test-setup.ts'];

export default tseslint.config(
  { ignores: ['node_modules/**', 'dist/**', 'dist-test/**', 'lint/fixtures/**', '**/bench/**'] },
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { import: importPlugin, 'react-hooks': reactHooks },
    settings: {
      'import/resolver': { node: { extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'] } },
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      // These four read components as the React Compiler would; the page is not built with it, and
      // the patterns they flag (refs handed to hooks as arguments, a reset in an effect, a local
      // reassigned while mapping) are sound React without it.
      'react-hooks/refs': 'off',
      'react-hooks/set-state-in-effect': 'off',
      'react-hooks/immutability': 'off',
      'react-hooks/preserve-manual-memoization': 'off',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      'import/no-restricted-paths': ['error', { basePath: ROOT, zones: [...layerZones, ...featureZones] }],
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
    },
  },
  {
    files: TESTS,
    rules: {
      'import/no-restricted-paths': ['error', { basePath: ROOT, zones: [...layerZones, ...testFeatureZones] }],
    },
  },
);
