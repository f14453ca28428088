// Watchlists and the Explorer in a real browser against the reference server: quick-add with
// live prices, folders, and two windows of one account editing at once while one is offline.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { BASE_URL, ROOT, newPage, useServerAndBrowser } from './harness.mjs';
import { TEST_PASSWORD, openEmailForm, registerThroughUi, waitForGate } from './flows.mjs';

const SHOTS = path.join(ROOT, 'build-test/screenshots');

async function quickAdd(page, symbol) {
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('vask:open-watchlist-quickadd')));
  const dialog = page.getByTestId('watchlist-quickadd');
  await dialog.getByRole('textbox').fill(symbol);
  await page.keyboard.press('Enter');
  await dialog.waitFor({ state: 'detached' });
}

/** Symbols of the active list as the Explorer shows them, in order. */
async function shownSymbols(page) {
  return page.$$eval('[data-testid="explorer-watchlist-row"]', (rows) => rows.map((r) => r.getAttribute('data-symbol')));
}

// The desk step seeds the new account's list with the Macro desk's symbols.
const MACRO_SEED = ['^GSPC', '^VIX', '^TNX', 'DX-Y.NYB', 'GC=F', 'CL=F', 'EURUSD'];

/** Waits until the Explorer shows the desk's seed and these symbols. */
async function waitForSymbols(page, added) {
  const expected = [...new Set([...MACRO_SEED, ...added])];
  const deadline = Date.now() + 15000;
  let shown = [];
  while (Date.now() < deadline) {
    shown = await shownSymbols(page);
    if (JSON.stringify([...shown].sort()) === JSON.stringify([...expected].sort())) return shown;
    await page.waitForTimeout(100);
  }
  assert.deepEqual([...shown].sort(), [...expected].sort(), 'the Explorer did not settle on the expected symbols');
  return shown;
}

async function pendingOps(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('vask:watchlist-outbox-v1') ?? '[]').length);
}

async function signInExisting(page, email) {
  await page.addInitScript(() => localStorage.setItem('vask-v3-tour-completed', '1'));
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'welcome');
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await waitForGate(page, 'auth');
  await openEmailForm(page, 'login');
  await page.getByLabel('Email', { exact: true }).fill(email);
  await page.getByLabel('Password', { exact: true }).fill(TEST_PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await waitForGate(page, 'main-shell');
  await page.getByTestId('explorer').waitFor({ timeout: 15000 });
}

describe('watchlists and the Explorer', () => {
  const env = useServerAndBrowser();

  it('quick-add puts symbols with live prices in the list, folders hold them, and the list survives a reload', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await registerThroughUi(page, 'watch');
      await page.getByTestId('explorer').waitFor({ timeout: 15000 });
      for (const symbol of ['aapl', 'BTC-USD', 'GBPUSD', 'SI=F', 'NVDA']) await quickAdd(page, symbol);
      await waitForSymbols(page, ['AAPL', 'BTC-USD', 'GBPUSD', 'SI=F', 'NVDA']);
      // Prices arrive from the simulated market once the adds reach the server.
      const rowCount = new Set([...MACRO_SEED, 'AAPL', 'BTC-USD', 'GBPUSD', 'SI=F', 'NVDA']).size;
      await page.waitForFunction((n) => document.querySelectorAll('[data-testid="explorer-watchlist-row"] [data-direction]').length === n, rowCount, { timeout: 15000 });
      await page.waitForFunction(() => (JSON.parse(localStorage.getItem('vask:watchlist-outbox-v1') ?? '[]')).length === 0, null, { timeout: 15000 });

      // A symbol off the pattern is refused in the dialog.
      await page.evaluate(() => window.dispatchEvent(new CustomEvent('vask:open-watchlist-quickadd')));
      await page.getByTestId('watchlist-quickadd').getByRole('textbox').fill('NOT A SYMBOL');
      await page.keyboard.press('Enter');
      await page.getByTestId('watchlist-quickadd').getByText('Not a valid symbol').waitFor();
      await page.keyboard.press('Escape');

      // A folder, and a symbol moved into it.
      await page.getByTestId('explorer-watchlist').getByRole('button', { name: 'New Folder' }).click();
      const nvda = page.locator('[data-testid="explorer-watchlist-row"][data-symbol="NVDA"]');
      await nvda.hover();
      await nvda.getByRole('button', { name: 'Move to folder' }).click();
      await page.getByTestId('explorer-row-menu').getByRole('menuitem', { name: 'New Folder' }).click();
      // The folder counts it, and NVDA now shows inside the folder, before the unfiled rows.
      await page.waitForFunction(() => document.querySelector('[data-testid="explorer-folder-row"]')?.textContent?.trim().endsWith('1'), null, { timeout: 5000 });
      assert.equal((await shownSymbols(page))[0], 'NVDA');

      mkdirSync(SHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SHOTS, 'explorer.png') });
      await page.getByTestId('explorer-column').screenshot({ path: path.join(SHOTS, 'explorer-column.png') });

      // The server holds the list: a fresh page of the same browser reads it back.
      const second = await context.newPage();
      await second.goto(`${BASE_URL}/`);
      await waitForGate(second, 'main-shell');
      await waitForSymbols(second, ['AAPL', 'BTC-USD', 'GBPUSD', 'SI=F', 'NVDA']);
    } finally {
      await context.close();
    }
  });

  it('two windows of one account edit at once, one offline: after reconnecting both show one list, nothing lost or doubled', async () => {
    const a = await newPage(env.browser);
    const b = await newPage(env.browser);
    try {
      const email = await registerThroughUi(a.page, 'watch-two');
      await a.page.getByTestId('explorer').waitFor({ timeout: 15000 });
      for (const symbol of ['AAPL', 'MSFT', 'TSLA']) await quickAdd(a.page, symbol);
      await a.page.waitForFunction(() => (JSON.parse(localStorage.getItem('vask:watchlist-outbox-v1') ?? '[]')).length === 0, null, { timeout: 15000 });

      await signInExisting(b.page, email);
      await waitForSymbols(b.page, ['AAPL', 'MSFT', 'TSLA']);

      // A goes offline and edits; B edits the same list online at the same time.
      await a.context.setOffline(true);
      await Promise.all([
        (async () => {
          await quickAdd(a.page, 'NVDA');
          await a.page.locator('[data-testid="explorer-watchlist-row"][data-symbol="AAPL"]').hover();
          await a.page.locator('[data-testid="explorer-watchlist-row"][data-symbol="AAPL"]').getByRole('button', { name: 'Remove', exact: true }).click();
          await a.page.getByTestId('explorer-confirm').getByRole('button', { name: 'Remove' }).click();
        })(),
        (async () => {
          await quickAdd(b.page, 'ETH-USD');
          await b.page.locator('[data-testid="explorer-watchlist-row"][data-symbol="TSLA"]').hover();
          await b.page.locator('[data-testid="explorer-watchlist-row"][data-symbol="TSLA"]').getByRole('button', { name: 'Remove', exact: true }).click();
          await b.page.getByTestId('explorer-confirm').getByRole('button', { name: 'Remove' }).click();
        })(),
      ]);
      await waitForSymbols(a.page, ['MSFT', 'TSLA', 'NVDA']);
      assert.ok((await pendingOps(a.page)) >= 2, 'the offline window keeps its changes queued');
      await b.page.waitForFunction(() => (JSON.parse(localStorage.getItem('vask:watchlist-outbox-v1') ?? '[]')).length === 0, null, { timeout: 15000 });

      // Back online: A sends its queue and merges; B refreshes when it comes to the front.
      await a.context.setOffline(false);
      await a.page.evaluate(() => window.dispatchEvent(new Event('online')));
      await a.page.waitForFunction(() => (JSON.parse(localStorage.getItem('vask:watchlist-outbox-v1') ?? '[]')).length === 0, null, { timeout: 15000 });
      await a.page.evaluate(() => window.dispatchEvent(new Event('focus')));
      await b.page.evaluate(() => window.dispatchEvent(new Event('focus')));
      const expected = ['MSFT', 'NVDA', 'ETH-USD'];
      await waitForSymbols(a.page, expected);
      await waitForSymbols(b.page, expected);
      for (const page of [a.page, b.page]) {
        const lists = await page.evaluate(() => JSON.parse(localStorage.getItem('vask:watchlist-groups-v1') ?? '[]'));
        assert.equal(lists.length, 1, 'one list');
        assert.equal(new Set(lists[0].symbols.map((s) => s.symbol)).size, lists[0].symbols.length, 'no symbol twice');
      }
    } finally {
      await a.context.close();
      await b.context.close();
    }
  });
});
