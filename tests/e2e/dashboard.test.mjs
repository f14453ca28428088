// The market dashboard in a real browser against the reference server: widgets with numbers, both
// heatmaps, a heatmap tile opening its asset, a widget dragged and another removed and both kept
// across a reload, an AI analysis handed to a new chat tab, and a rate-limited first load.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi, showDefaultLayout, waitForGate } from './flows.mjs';

const LAYOUT_KEY = 'vask:dashboard-layout-v14';
const PINS_KEY = 'vask:dashboard-pins-v1';

async function openDashboard(page) {
  await registerThroughUi(page, 'dash');
  await showDefaultLayout(page);
  await page.waitForSelector('[data-testid="dashboard"] [data-grid-id="movers"]', { timeout: 20000 });
}

/** A second window of the same browser keeps the in-memory session across reloads. */
async function keepSession(context) {
  const keeper = await context.newPage();
  await keeper.goto(`${BASE_URL}/`);
  await waitForGate(keeper, 'main-shell');
  return keeper;
}

async function storedItem(page, id) {
  return page.evaluate(
    ([key, widget]) => JSON.parse(localStorage.getItem(key) ?? 'null')?.lg?.find((item) => item.i === widget) ?? null,
    [LAYOUT_KEY, id],
  );
}

describe('market dashboard', { timeout: 180_000 }, () => {
  const env = useServerAndBrowser();

  it('shows live numbers and heatmaps, opens a tile, and keeps a dragged and a removed widget across a reload', async () => {
    const { context, page } = await newPage(env.browser, { viewport: { width: 1600, height: 1000 } });
    await openDashboard(page);
    const keeper = await keepSession(context);
    await page.bringToFront();

    const spy = page.getByTestId('index-card-SPY');
    await spy.waitFor({ timeout: 20000 });
    assert.match(await spy.textContent(), /\d+\.\d{2}/);
    await page.getByTestId('ticker-tape').getByText('SPY').first().waitFor();
    assert.match(await page.getByTestId('market-status-bar').textContent(), /US.*(Open|Closed|Pre-market|After-hours)/);

    const sectorTiles = page.locator('[data-testid="sector-heatmap-tiles"] [data-symbol]');
    await sectorTiles.first().waitFor({ timeout: 20000 });
    assert.ok((await sectorTiles.count()) > 20, 'S&P 500 tiles');

    await page.getByRole('button', { name: 'IBEX 35', exact: true }).click();
    const itx = page.locator('[data-testid="sector-heatmap-tiles"] [data-symbol="ITX.MC"]');
    await itx.waitFor({ timeout: 20000 });
    await itx.click();
    await page.locator('[data-tab="STOCK-ITX.MC"]').waitFor({ timeout: 15000 });
    await page.locator('[data-tab="dashboard"]').click();

    await page.getByRole('tab', { name: 'Crypto Heatmap' }).click();
    const cryptoTiles = page.locator('[data-testid="crypto-heatmap-tiles"] [data-symbol]');
    await cryptoTiles.first().waitFor({ timeout: 20000 });
    assert.ok((await cryptoTiles.count()) > 10, 'crypto tiles');

    // Drag "Movers" by its title bar to the left edge of the grid.
    const movers = page.locator('[data-grid-id="movers"]');
    await movers.scrollIntoViewIfNeeded();
    const before = await storedItem(page, 'movers');
    const handle = await movers.locator('header').boundingBox();
    const grid = await page.locator('.dashboard-grid').boundingBox();
    await page.mouse.move(handle.x + 40, handle.y + handle.height / 2);
    await page.mouse.down();
    for (let step = 1; step <= 12; step++) await page.mouse.move(handle.x + 40 - ((handle.x - grid.x) * step) / 12, handle.y + handle.height / 2 + step * 2);
    await page.mouse.up();
    await page.waitForFunction(([key]) => JSON.parse(localStorage.getItem(key) ?? 'null')?.lg?.find((i) => i.i === 'movers')?.x === 0, [LAYOUT_KEY], { timeout: 10000 });
    const moved = await storedItem(page, 'movers');
    assert.notDeepEqual([moved.x, moved.y], [before?.x ?? 8, before?.y ?? 18]);

    await page.getByRole('button', { name: 'Remove Crypto', exact: true }).click();
    await page.getByRole('button', { name: 'Remove', exact: true }).click();
    await page.locator('[data-grid-id="crypto"]').waitFor({ state: 'detached' });

    await page.reload();
    await waitForGate(page, 'main-shell');
    await page.waitForSelector('[data-testid="dashboard"] [data-grid-id="movers"]', { timeout: 20000 });
    assert.equal(await page.locator('[data-grid-id="crypto"]').count(), 0, 'a removed widget stays removed');
    const after = await storedItem(page, 'movers');
    assert.deepEqual([after.x, after.y], [moved.x, moved.y]);
    await keeper.close();
    await context.close();
  });

  it('shows a stored pin as a table widget and deletes the pin when its widget is removed', async () => {
    const { context, page } = await newPage(env.browser, { viewport: { width: 1600, height: 1000 } });
    const pins = [
      { id: 'pin-1-1', title: 'Top movers', kind: 'table', payload: { movers: [{ symbol: 'NVDA', change: 3.2 }, { symbol: 'TSLA', change: -2.1 }] }, createdAt: 1, sourceMessageId: 'call-1', sourceToolName: 'get_movers' },
      { id: 'broken', kind: 'table', createdAt: 1 },
    ];
    // Pins left in this browser are read when the session arrives.
    await page.goto(`${BASE_URL}/`);
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [PINS_KEY, JSON.stringify(pins)]);
    await registerThroughUi(page, 'dashpin');

    const widget = page.locator('[data-grid-id="pin:pin-1-1"]');
    await widget.waitFor({ timeout: 20000 });
    assert.match(await widget.locator('header').textContent(), /Top movers/);
    assert.equal(await widget.locator('[data-testid="pin-table"] tbody tr').count(), 2);
    assert.match(await widget.locator('[data-testid="pin-table"]').textContent(), /NVDA.*3\.2.*TSLA/);
    await widget.scrollIntoViewIfNeeded();
    if (process.env.VASK_SCREENSHOTS) await page.screenshot({ path: `${process.env.VASK_SCREENSHOTS}/dashboard-pin.png` });

    await page.getByRole('button', { name: 'Remove Top movers', exact: true }).click();
    await page.getByRole('button', { name: 'Remove', exact: true }).click();
    await widget.waitFor({ state: 'detached' });
    assert.deepEqual(await page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), PINS_KEY), []);
    await context.close();
  });

  it('hands a Movers analysis to a new chat tab with its agent and context line', async () => {
    const { context, page } = await newPage(env.browser, { viewport: { width: 1600, height: 1000 } });
    await openDashboard(page);
    await page.getByTestId('toggle-chat').click();
    await page.getByTestId('show-chat').waitFor();

    const streamed = page.waitForRequest((r) => r.url().includes('/chat/stream') && r.method() === 'POST', { timeout: 20000 });
    await page.getByTestId('ai-badge-movers').click();
    await page.getByRole('button', { name: /Market Internals Read/ }).click();
    const body = (await streamed).postDataJSON();
    assert.equal(body.forceAgent, 'technical_analysis');
    assert.match(JSON.stringify(body), /\[Widget Context: Movers \| movers\]/);
    await page.getByTestId('show-chat').waitFor({ state: 'detached' });
    await page.getByText('Market Internals Read - Movers').first().waitFor({ timeout: 10000 });
    await context.close();
  });

  it('explains a rate-limited first load without a Retry button', async () => {
    await fetch(`${BASE_URL}/__test/faults`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ path: '/dashboard/market-overview', method: 'GET', status: 429, times: 20 }),
    });
    const { context, page } = await newPage(env.browser);
    try {
      await registerThroughUi(page, 'dash429');
      const message = page.getByText('Too many requests right now. This will refresh on its own shortly.');
      await message.waitFor({ timeout: 20000 });
      assert.equal(await page.locator('[data-testid="dashboard"]').getByRole('button', { name: 'Retry' }).count(), 0);
    } finally {
      await fetch(`${BASE_URL}/__test/faults`, { method: 'DELETE' });
      await context.close();
    }
  });
});
