// The asset panel in a real browser against the reference server: a stock opened from the palette
// with price, chart and sections; each other asset type with only its own sections; a failing
// quote route and a failing quote and bars route, with Retry once the fault is cleared.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi } from './flows.mjs';

async function hook(path, body, method = 'POST') {
  const response = await fetch(`${BASE_URL}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    signal: AbortSignal.timeout(5000),
  });
  assert.ok(response.ok, `${method} ${path} answered ${response.status}`);
}

async function signIn(page) {
  await registerThroughUi(page, 'asset');
  await page.waitForSelector('[data-testid="dock"] [data-tab]', { timeout: 15000 });
}

/** Opens a symbol's panel through the command palette and returns the panel's locator. */
async function openFromPalette(page, text, type) {
  await page.keyboard.press('Control+k');
  const palette = page.getByTestId('command-palette');
  await palette.getByRole('combobox').fill(text);
  await page.keyboard.press('Enter');
  await palette.waitFor({ state: 'detached', timeout: 5000 });
  const panel = page.locator(`[data-asset-type="${type}"][data-symbol="${text}"]`);
  await panel.waitFor({ timeout: 15000 });
  return panel;
}

async function sectionTitles(panel) {
  return panel.locator('section[aria-label]').evaluateAll((sections) => sections.map((s) => s.getAttribute('aria-label')));
}

describe('asset panel', { timeout: 120_000 }, () => {
  const env = useServerAndBrowser();

  it('opens AAPL from the palette with its price, candles and sections', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      const panel = await openFromPalette(page, 'AAPL', 'STOCK');
      const price = panel.getByTestId('asset-price');
      await price.waitFor({ timeout: 15000 });
      assert.match(await price.textContent(), /^\$\d[\d,]*\.\d{2}$/);
      await panel.locator('[data-testid="asset-chart"] canvas').first().waitFor({ timeout: 10000 });
      assert.ok(Number(await panel.locator('[data-testid="asset-chart"] [data-bars]').getAttribute('data-bars')) > 20);
      await panel.getByRole('region', { name: 'Technical Analysis' }).waitFor({ timeout: 10000 });
      await panel.getByRole('region', { name: 'Market Structure' }).waitFor({ timeout: 10000 });
      const titles = await sectionTitles(panel);
      for (const title of ['Trading Data', 'Performance', 'Notes']) assert.ok(titles.includes(title), `${title} in ${titles}`);
      assert.ok(!titles.includes('Forex Info'));
      await page.screenshot({ path: '/tmp/asset-aapl.png' });

      // Closing the panel takes its chart down with it and leaves the rest of the page working.
      const tab = page.locator('[data-testid="dock"] [data-tab="STOCK-AAPL"]');
      await tab.hover();
      await tab.getByRole('button', { name: 'Close tab' }).click();
      await panel.waitFor({ state: 'detached', timeout: 5000 });
      await page.getByTestId('open-palette').waitFor({ timeout: 5000 });
      assert.ok(!page.consoleLines.some((line) => /Object is disposed|ErrorBoundary/.test(line)), page.consoleLines.join('\n'));
    } finally {
      await context.close();
    }
  });

  it('keeps a note with markup across a reload, shown as inert text', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      // Outside the desktop shell the session lives in memory; a second window hands it over on reload.
      const keeper = await context.newPage();
      await keeper.goto(`${BASE_URL}/`);
      await keeper.waitForSelector('[data-testid="dock"] [data-tab]', { timeout: 15000 });
      await page.bringToFront();
      const panel = await openFromPalette(page, 'AAPL', 'STOCK');
      const notes = panel.getByTestId('asset-notes');
      await notes.getByText('No notes yet for this symbol.').waitFor({ timeout: 15000 });
      await notes.getByTestId('note-composer').fill('**Levels** 180 <img src=x onerror="window.__pwned=1"> [x](javascript:window.__pwned=2)');
      await notes.getByTestId('note-save').click();
      await notes.getByTestId('note-item').locator('strong', { hasText: 'Levels' }).waitFor({ timeout: 15000 });
      assert.equal(await notes.getByTestId('note-composer').inputValue(), '');

      await page.reload();
      const reloaded = page.locator('[data-asset-type="STOCK"][data-symbol="AAPL"]').getByTestId('asset-notes');
      const body = reloaded.getByTestId('note-body');
      await body.locator('strong', { hasText: 'Levels' }).waitFor({ timeout: 20000 });
      assert.equal(await body.locator('img, script, a[href^="javascript"]').count(), 0);
      assert.equal(await page.evaluate(() => window.__pwned), undefined);
    } finally {
      await context.close();
    }
  });

  it('shows each asset type with its own sections only', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      const cases = [
        ['BTC-USD', 'CRYPTO', [], ['Forex Info', 'Key Statistics', 'Commodity Statistics']],
        ['EURUSD', 'FOREX', ['Forex Info', 'Sessions', 'Conversion'], ['Key Statistics', 'Commodity Statistics', 'Order Book']],
        ['GC=F', 'COMMODITY', [], ['Forex Info', 'Key Statistics', 'Order Book']],
      ];
      for (const [symbol, type, present, absent] of cases) {
        const panel = await openFromPalette(page, symbol, type);
        await panel.getByTestId('asset-price').waitFor({ timeout: 15000 });
        await panel.getByRole('region', { name: 'Trading Data' }).waitFor({ timeout: 10000 });
        for (const title of present) await panel.getByRole('region', { name: title }).waitFor({ timeout: 10000 });
        const titles = await sectionTitles(panel);
        for (const title of absent) assert.ok(!titles.includes(title), `${symbol} shows ${title}`);
        await page.screenshot({ path: `/tmp/asset-${type.toLowerCase()}.png` });
      }
    } finally {
      await context.close();
    }
  });

  it('falls back to the last close, then to the error view, and Retry recovers', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      await hook('/__test/faults', { path: '/stocks/quote/{symbol}', status: 503, message: 'Quotes offline' });
      const panel = await openFromPalette(page, 'MSFT', 'STOCK');
      await panel.getByTestId('asset-price').waitFor({ timeout: 15000 });
      assert.equal(await panel.getByTestId('asset-change').count(), 0, 'a bar close carries no change');

      await hook('/__test/faults', { path: '/stocks/bars', status: 503, message: 'Bars offline' });
      const error = page.locator('[data-testid="asset-error"]');
      await openFromPalette(page, 'NVDA', 'STOCK');
      await error.getByText('No live market data available for NVDA.').waitFor({ timeout: 15000 });
      await hook('/__test/faults', undefined, 'DELETE');
      await error.getByRole('button', { name: 'Retry' }).click();
      await page.locator('[data-testid="asset-panel"][data-symbol="NVDA"]').getByTestId('asset-price').waitFor({ timeout: 15000 });
    } finally {
      await hook('/__test/faults', undefined, 'DELETE').catch(() => {});
      await context.close();
    }
  });
});
