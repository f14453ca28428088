// axe-core (WCAG 2.1 A and AA) over the main screens in a real browser against the reference
// server. A screen fails on any critical or serious violation. To check a new screen, add a row
// to SCREENS: a name and how to reach it from a fresh browser context.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { BASE_URL, ROOT, newPage, useServerAndBrowser } from './harness.mjs';
import { openEmailForm, registerThroughUi, showDefaultLayout, waitForGate } from './flows.mjs';

const require = createRequire(path.join(ROOT, 'web/package.json'));
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const FAILING_IMPACTS = new Set(['critical', 'serious']);
const COMPOSER = 'Ask about any asset…';

/** The signed-out sign-in screen, reached by skipping the first-visit tour. */
async function signedOut(page) {
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'tour');
  await page.getByRole('button', { name: 'Skip' }).click();
  await waitForGate(page, 'auth');
}

/** The main screen with one finished answer in the chat, a table among its parts. */
async function mainWithAnswer(page) {
  await registerThroughUi(page, 'a11y');
  const box = page.getByTestId('chat-column').getByRole('textbox', { name: COMPOSER });
  await box.waitFor({ timeout: 15000 });
  await box.fill('Compare AAPL and MSFT in a table');
  await box.press('Enter');
  await page.waitForFunction(
    () => [...document.querySelectorAll('[data-testid="chat-messages"] [data-outcome]')].at(-1)?.getAttribute('data-outcome') === 'complete',
    undefined,
    { timeout: 30000 },
  );
}

/** An asset panel opened from the palette, waited for until its price and sections show. */
async function assetPanel(page, symbol, type, section) {
  await registerThroughUi(page, 'a11y');
  await page.keyboard.press('Control+k');
  await page.getByTestId('command-palette').getByRole('combobox').fill(symbol);
  await page.keyboard.press('Enter');
  const panel = page.locator(`[data-testid="asset-panel"][data-asset-type="${type}"][data-symbol="${symbol}"]`);
  await panel.getByTestId('asset-price').waitFor({ timeout: 15000 });
  await panel.getByRole('region', { name: section }).waitFor({ timeout: 15000 });
}

const SCREENS = [
  { name: 'signed out', reach: signedOut },
  { name: 'stock asset panel', reach: (page) => assetPanel(page, 'AAPL', 'STOCK', 'Technical Analysis') },
  { name: 'forex asset panel', reach: (page) => assetPanel(page, 'EURUSD', 'FOREX', 'Conversion') },
  {
    name: 'sign-up with errors',
    async reach(page) {
      await signedOut(page);
      await openEmailForm(page, 'register');
      await page.getByLabel('Email', { exact: true }).fill('not-an-address');
      await page.getByLabel('Password', { exact: true }).fill('short');
      await page.getByLabel('Confirm password', { exact: true }).fill('different');
      await page.getByLabel('Name (optional)').click();
      await page.locator('[aria-invalid="true"]').first().waitFor({ timeout: 5000 });
    },
  },
  {
    name: 'desk step',
    async reach(page) {
      await signedOut(page);
      await openEmailForm(page, 'register');
      await page.getByLabel('Email', { exact: true }).fill(`a11y-desk-${Date.now()}@example.com`);
      await page.getByLabel('Password', { exact: true }).fill('correct horse battery staple');
      await page.getByLabel('Confirm password', { exact: true }).fill('correct horse battery staple');
      await page.getByRole('button', { name: 'Create account', exact: true }).click();
      await waitForGate(page, 'template-pick');
    },
  },
  {
    name: 'template picker open',
    async reach(page) {
      await registerThroughUi(page, 'a11y-tpl');
      await page.getByTestId('desk-switcher').waitFor({ timeout: 15000 });
      await page.evaluate(() => window.dispatchEvent(new CustomEvent('vask:open-template-picker')));
      await page.getByTestId('template-picker').waitFor({ timeout: 5000 });
    },
  },
  { name: 'main screen with an answer', reach: mainWithAnswer },
  {
    name: 'market dashboard with data and heatmap',
    async reach(page) {
      await registerThroughUi(page, 'a11y-dash');
      await showDefaultLayout(page);
      await page.getByTestId('index-card-SPY').waitFor({ timeout: 20000 });
      await page.locator('[data-testid="sector-heatmap-tiles"] [data-symbol]').first().waitFor({ timeout: 20000 });
      await page.getByTestId('ai-badge-movers').click();
      await page.getByRole('button', { name: /Market Internals Read/ }).waitFor({ timeout: 5000 });
    },
  },
  {
    name: 'palette open',
    async reach(page) {
      await mainWithAnswer(page);
      await page.getByTestId('open-palette').click();
      await page.getByTestId('command-palette').waitFor({ timeout: 5000 });
    },
  },
  {
    name: 'shortcut sheet open',
    async reach(page) {
      await mainWithAnswer(page);
      await page.getByRole('button', { name: 'Keyboard shortcuts' }).click();
      await page.getByTestId('shortcut-sheet').waitFor({ timeout: 5000 });
    },
  },
];

/** Runs axe in the page; returns the violations with the impacts that fail a screen. */
async function failingViolations(page) {
  // Evaluated rather than added as a script tag, so the page's script policy does not apply.
  await page.evaluate(AXE_SOURCE);
  const results = await page.evaluate(() =>
    // eslint-disable-next-line no-undef
    axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] }, resultTypes: ['violations'] }),
  );
  return results.violations
    .filter((v) => FAILING_IMPACTS.has(v.impact))
    .map((v) => `${v.impact} ${v.id}: ${v.help}\n${v.nodes.map((n) => `    ${n.target.join(' ')} — ${n.failureSummary?.split('\n').slice(1).join(' ')}`).join('\n')}`);
}

describe('accessibility of the main screens', { timeout: 240000 }, () => {
  const env = useServerAndBrowser();

  for (const screen of SCREENS) {
    it(`${screen.name}: no critical or serious axe violation`, { timeout: 90000 }, async () => {
      const { context, page } = await newPage(env.browser);
      try {
        await screen.reach(page);
        // Let transitions and late layout settle before measuring colours.
        await page.waitForTimeout(400);
        const failures = await failingViolations(page);
        assert.deepEqual(failures, [], `${screen.name}:\n${failures.join('\n')}`);
      } finally {
        await context.close();
      }
    });
  }
});
