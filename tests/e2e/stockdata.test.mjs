// A stock's reported data in a real browser against the reference server: the dossier, reported
// facts with their dated-fact chart, statement periods and earnings; then fixtures through the
// test hook with a legacy earnings reply and periods whose revenue units differ.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi } from './flows.mjs';

async function hook(method, body) {
  const response = await fetch(`${BASE_URL}/__test/market/stock-data`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    signal: AbortSignal.timeout(5000),
  });
  assert.ok(response.ok, `${method} stock-data answered ${response.status}`);
}

async function openStock(page, symbol) {
  await registerThroughUi(page, 'stockdata');
  await page.waitForSelector('[data-testid="dock"] [data-tab]', { timeout: 15000 });
  await page.keyboard.press('Control+k');
  await page.getByTestId('command-palette').getByRole('combobox').fill(symbol);
  await page.keyboard.press('Enter');
  const panel = page.locator(`[data-asset-type="STOCK"][data-symbol="${symbol}"]`);
  await panel.waitFor({ timeout: 15000 });
  return panel;
}

const statement = (end, unit) => ({ startDate: null, endDate: end, currency: 'USD', fiscalYear: '2026', fields: { revenue: { sourceField: 'Revenues', unit } } });
const period = (name, end, revenue, unit) => ({
  period: name, endDate: end, fiscalYear: '2026', revenue, basicEps: 1.5,
  evidence: { version: 1, epsBasis: { basicEps: 'basic', dilutedEps: 'diluted' }, fcfBasis: 'x', income: statement(end, unit), cashFlow: null, balance: null },
});

describe('stock reported data', { timeout: 120_000 }, () => {
  const env = useServerAndBrowser();

  it('shows the dossier, reported facts with a revenue chart, periods and evidenced earnings for AAPL', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await page.setViewportSize({ width: 1600, height: 1400 });
      const panel = await openStock(page, 'AAPL');
      const dossier = panel.getByTestId('company-dossier');
      await dossier.getByText(/Income · End: \d{4}-\d{2}-\d{2} · Start: \d{4}-\d{2}-\d{2} · Currency: USD/).waitFor({ timeout: 15000 });
      await dossier.getByText(/\d+ history rows/).waitFor({ timeout: 15000 });
      await panel.getByRole('img', { name: /^Revenue, dated facts · USD$/ }).waitFor({ timeout: 10000 });
      const earnings = panel.getByTestId('earnings-section');
      await earnings.getByText('Period end').waitFor({ timeout: 10000 });
      assert.equal(await earnings.getByText('Withheld: estimate from another provider, not proven comparable').count(), 1);
      await panel.getByTestId('reported-periods').waitFor({ timeout: 10000 });
      await page.screenshot({ path: '/tmp/stockdata-aapl.png', fullPage: true });
      assert.ok(!page.consoleLines.some((line) => /ErrorBoundary/.test(line)), page.consoleLines.join('\n'));
    } finally {
      await context.close();
    }
  });

  it('draws no revenue chart across units and shows a legacy zero EPS as not reported', async () => {
    await hook('POST', {
      symbol: 'MSFT',
      fundamentals: { keyStats: { currentPrice: 0, analystTargetPrice: 500 }, company: { name: 'Fixture Corp' }, financials: [period('Q2', '2026-06-30', 110, 'USD'), period('Q1', '2026-03-31', 100, 'USD thousands')] },
      earnings: { history: [{ date: '2026-05-01', fiscalPeriod: 'Q1', fiscalYear: 2026, epsActual: 0, revenueActual: 0 }, { date: '2026-02-01', epsActual: 2.5 }], nextEarnings: null },
    });
    const { context, page } = await newPage(env.browser);
    try {
      const panel = await openStock(page, 'MSFT');
      await panel.getByTestId('reported-facts').waitFor({ timeout: 15000 });
      assert.equal(await panel.getByRole('img', { name: /Revenue, dated facts/ }).count(), 0);
      // EPS without a declared unit is not charted either.
      assert.equal(await panel.getByRole('img', { name: /Basic EPS, dated facts/ }).count(), 0);
      const earnings = panel.getByTestId('earnings-section');
      await earnings.getByText('Date (meaning not reported)').waitFor({ timeout: 15000 });
      const legacyRow = earnings.locator('tr', { hasText: '2026-05-01' });
      assert.equal(await legacyRow.getByText('Not reported').count(), 2);
      await earnings.getByText(/This response carries no evidence details/).waitFor({ timeout: 5000 });
      // A zero current price never yields a target percentage.
      const target = panel.locator('dt', { hasText: 'Analyst Target' }).locator('xpath=..');
      assert.doesNotMatch(await target.textContent(), /%/);
      await page.screenshot({ path: '/tmp/stockdata-fixture.png', fullPage: true });
    } finally {
      await context.close();
      await hook('DELETE');
    }
  });
});
