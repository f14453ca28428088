// Desks and onboarding in a real browser against the reference server: a new account passes the
// introduction, picks the Crypto desk in "Pick your desk" and lands on the main screen with that
// layout; desks switch and detach from the title strip; in a second window the welcome tour
// starts by itself and its card advances by button and by the palette shortcut.
// With VASK_SCREENSHOTS=<folder> the screens are also saved there.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { submitRegistration, uniqueEmail } from './flows.mjs';

const SHOTS = process.env.VASK_SCREENSHOTS || null;

async function screenshot(page, name) {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, `${name}.png`) });
}

const gateOf = (page) => page.getAttribute('[data-gate]', 'data-gate');
// The widgets of each desk that the dashboard has today (a template also names widgets still to come).
const CRYPTO_WIDGETS = ['crypto', 'crypto-fear-greed', 'global-markets', 'tv-widgets'];
const MACRO_WIDGETS = ['commodities-forex', 'global-markets', 'macro-dashboard', 'treasury-yields'];

/** Waits until the dashboard grid shows exactly these widgets. */
async function expectWidgets(page, expected) {
  const shown = () => [...document.querySelectorAll('[data-widget-id]')].map((el) => el.getAttribute('data-widget-id')).sort().join(',');
  try {
    await page.waitForFunction((want) => [...document.querySelectorAll('[data-widget-id]')].map((el) => el.getAttribute('data-widget-id')).sort().join(',') === want, expected.join(','), { timeout: 15000 });
  } catch {
    assert.deepEqual((await page.evaluate(shown)).split(','), expected);
  }
}

describe('desks and onboarding', () => {
  const env = useServerAndBrowser();

  it('signs up, picks the Crypto desk, switches desks and runs the welcome tour', async () => {
    const { context, page } = await newPage(env.browser, { tours: true });
    try {
      await page.goto(`${BASE_URL}/`);
      await page.waitForSelector('[data-gate="tour"]', { timeout: 15000 });
      assert.match(await page.getByTestId('screen-tour').textContent(), /Step 1 of 2/);
      await page.getByRole('button', { name: 'Next' }).click();
      assert.match(await page.getByTestId('screen-tour').textContent(), /Step 2 of 2/);
      await page.getByRole('button', { name: 'Get started' }).click();
      await page.waitForSelector('[data-gate="auth"]', { timeout: 15000 });
      await submitRegistration(page, { email: uniqueEmail('desks') });

      await page.waitForSelector('[data-gate="template-pick"]', { timeout: 15000 });
      await page.getByRole('heading', { name: 'Pick your desk' }).waitFor({ timeout: 5000 });
      assert.equal(await page.getByRole('radio', { name: /Macro Desk/ }).isChecked(), true, 'macro is preselected');
      await page.getByTestId('template-card-crypto').click();
      await screenshot(page, 'desk-step-crypto');
      await page.getByRole('button', { name: 'Continue' }).click();

      await page.waitForSelector('[data-gate="main-shell"]', { timeout: 15000 });
      await expectWidgets(page, CRYPTO_WIDGETS);
      // The desk's watchlist is seeded with its coins.
      await page.waitForFunction(() => /BTC-USD/.test(document.querySelector('[data-testid="explorer-watchlist"]')?.textContent ?? ''), null, { timeout: 15000 });
      // The performance table reads a year of daily bars for each coin from the server.
      await page.getByRole('button', { name: 'Show performance table', exact: true }).click();
      const perf = page.getByTestId('explorer-performance-table');
      await perf.waitFor({ timeout: 15000 });
      const perfRows = await perf.locator('tbody tr').evaluateAll((rows) => rows.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)));
      assert.ok(perfRows.some((cells) => cells[0] === 'BTC-USD'), 'BTC-USD is in the table');
      for (const cells of perfRows) {
        assert.equal(cells.length, 6);
        for (const value of cells.slice(3)) assert.match(value, /^([+-]\d+\.\d|0\.0)$/, `${cells[0]} has its returns`);
      }
      await screenshot(page, 'watchlist-performance-table');
      // The introduction ran in this window: no welcome tour here.
      await page.waitForTimeout(1500);
      assert.equal(await page.getByTestId('tour-card').count(), 0);

      // A reload keeps the desk choice and does not ask again.
      const keeper = await context.newPage();
      await keeper.goto(`${BASE_URL}/`);
      await keeper.waitForSelector('[data-gate="main-shell"]', { timeout: 15000 });

      // The second window had no introduction: the welcome tour starts by itself.
      const card = keeper.getByTestId('tour-card');
      await card.waitFor({ timeout: 5000 });
      assert.match(await card.textContent(), /Welcome to Vask/);
      assert.equal(await keeper.evaluate(() => localStorage.getItem('vask:tour:welcome:v1')), 'done');
      await screenshot(keeper, 'welcome-tour-card');
      await card.getByRole('button', { name: 'Show me', exact: true }).click();
      // The drag step points at the first Explorer row: its card stands beside it, to the right.
      await keeper.waitForSelector('[data-testid="tour-card"][data-centred="false"]', { timeout: 5000 });
      assert.match(await card.textContent(), /Drag assets into chat/);
      const row = await keeper.locator('[data-onboarding="asset-row"]').first().boundingBox();
      const cardBox = await card.boundingBox();
      assert.ok(row && cardBox && cardBox.x >= row.x + row.width, 'the card sits right of the row');
      await screenshot(keeper, 'welcome-tour-drag-step');
      await card.getByRole('button', { name: 'Next', exact: true }).click();
      // The chat has no mode picker on this screen: that step's card stands centred.
      assert.match(await card.textContent(), /Two speeds, plus live sources/);
      await keeper.waitForSelector('[data-testid="tour-card"][data-centred="true"]', { timeout: 5000 });
      await card.getByRole('button', { name: 'Next', exact: true }).click();
      assert.match(await card.textContent(), /⌘K is your remote/);
      await keeper.waitForSelector('[data-testid="tour-card"][data-centred="false"]', { timeout: 5000 });
      await screenshot(keeper, 'welcome-tour-palette-step');
      await keeper.keyboard.press('Control+k');
      await keeper.waitForFunction(() => /You're set/.test(document.querySelector('[data-testid="tour-card"]')?.textContent ?? ''), null, { timeout: 5000 });
      await keeper.keyboard.press('Escape');
      await keeper.keyboard.press('Escape');
      await keeper.waitForSelector('[data-testid="tour-card"]', { state: 'detached', timeout: 5000 });
      await keeper.close();

      // Desks from the title strip: the first-run desks, a switch, then back to the standalone layout.
      await page.bringToFront();
      await page.getByTestId('desk-switcher').click();
      const items = page.getByTestId('desk-menu-item');
      assert.deepEqual(await items.allTextContents(), ['Macro desk', 'Crypto trader']);
      await screenshot(page, 'desk-menu');
      await items.filter({ hasText: 'Macro desk' }).click();
      await page.waitForFunction(() => document.querySelector('[data-testid="desk-switcher"]')?.textContent?.includes('Macro desk'), null, { timeout: 5000 });
      await expectWidgets(page, MACRO_WIDGETS);
      assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('vask:dashboard-layout-v14'))).lg.length, 7, 'the standalone layout stays as it was');
      await page.getByTestId('desk-switcher').click();
      await page.getByRole('menuitem', { name: 'Detach (use legacy layout)' }).click();
      await page.waitForFunction(() => document.querySelector('[data-testid="desk-switcher"]')?.textContent?.includes('Workspace'), null, { timeout: 5000 });
      await expectWidgets(page, CRYPTO_WIDGETS);

      // The palette's template picker, and a name the create dialog refuses.
      await page.getByTestId('desk-switcher').click();
      await page.getByRole('menuitem', { name: 'New workspace' }).click();
      const name = page.getByLabel('Name', { exact: true });
      await name.fill('x'.repeat(48));
      await name.press('End');
      await name.pressSequentially('yz');
      assert.equal((await name.inputValue()).length, 48, 'the field stops at 48 characters');
      await name.fill('   ');
      assert.equal(await page.getByRole('button', { name: 'Create' }).isDisabled(), true);
      await name.fill('<b>Swing</b>');
      await page.getByRole('button', { name: 'Create' }).click();
      await page.waitForFunction(() => document.querySelector('[data-testid="desk-switcher"]')?.textContent?.includes('<b>Swing</b>'), null, { timeout: 5000 });
      assert.equal(await page.locator('[data-testid="desk-switcher"] b').count(), 0, 'a name is shown as text');
      assert.equal(await gateOf(page), 'main-shell');
    } finally {
      await context.close();
    }
  });

  it('shows the template picker from the palette and applies a template into a new desk', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await page.goto(`${BASE_URL}/`);
      await page.waitForSelector('[data-gate="tour"]', { timeout: 15000 });
      await page.getByRole('button', { name: 'Skip' }).click();
      await submitRegistration(page, { email: uniqueEmail('tpl') });
      await page.waitForSelector('[data-gate="template-pick"]', { timeout: 15000 });
      await page.getByRole('button', { name: 'Continue' }).click();
      await expectWidgets(page, MACRO_WIDGETS);

      await page.keyboard.press('Control+k');
      await page.keyboard.type('templates');
      await page.keyboard.press('Enter');
      const picker = page.getByTestId('template-picker');
      await picker.waitFor({ timeout: 5000 });
      await screenshot(page, 'template-picker');
      await picker.getByTestId('template-card-crypto').click();
      await picker.getByRole('heading', { name: 'Apply Crypto Trader?' }).waitFor({ timeout: 5000 });
      await picker.getByRole('button', { name: 'Save as new workspace' }).click();
      await picker.waitFor({ state: 'detached', timeout: 5000 });
      // The first-run "Crypto trader" desk still shows the template, so it is the one reused.
      await page.waitForFunction(() => document.querySelector('[data-testid="desk-switcher"]')?.textContent?.includes('Crypto trader'), null, { timeout: 5000 });
      await expectWidgets(page, CRYPTO_WIDGETS);
      const desks = await page.evaluate(() => JSON.parse(localStorage.getItem('vask:workspaces-v2')).map((ws) => ws.name));
      assert.deepEqual(desks, ['Macro desk', 'Crypto trader']);
    } finally {
      await context.close();
    }
  });
});
