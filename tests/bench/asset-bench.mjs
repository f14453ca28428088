// Asset panel benchmark, in headless Chromium against the reference server: from the palette's
// Enter to the price and the drawn candles, on a first open (nothing cached) and on a reopen
// within the data cache's minute.
//   node tests/bench/asset-bench.mjs [symbols]     (needs web/dist-test and build-test/server/vask-server)
import { BASE_URL, launchBrowser, startServer } from '../e2e/harness.mjs';
import { submitRegistration } from '../e2e/flows.mjs';

const SYMBOLS = ['AAPL', 'MSFT', 'NVDA', 'AMZN', 'GOOGL', 'META', 'TSLA', 'JPM', 'V'].slice(0, Number(process.argv[2] || 9));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function openTimed(page, symbol) {
  await page.getByTestId('open-palette').click();
  await page.getByTestId('command-palette').getByRole('combobox').fill(symbol);
  const started = Date.now();
  await page.keyboard.press('Enter');
  const panel = page.locator(`[data-testid="asset-panel"][data-symbol="${symbol}"]`);
  await panel.getByTestId('asset-price').waitFor({ timeout: 15000 });
  await panel.locator('[data-testid="asset-chart"] canvas').first().waitFor({ timeout: 15000 });
  return Date.now() - started;
}

async function closeTab(page, symbol) {
  const tab = page.locator(`[data-testid="dock"] [data-tab="STOCK-${symbol}"]`);
  await tab.hover();
  await tab.getByRole('button').last().click();
  await page.locator(`[data-testid="asset-panel"][data-symbol="${symbol}"]`).waitFor({ state: 'detached', timeout: 5000 });
}

const server = await startServer();
const browser = await launchBrowser();
const first = [];
const cached = [];
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.goto(`${BASE_URL}/`);
  await page.waitForSelector('[data-gate="tour"]', { timeout: 15000 });
  await page.getByRole('button', { name: 'Skip' }).click();
  await submitRegistration(page, { email: `asset-bench-${Date.now()}@example.com` });
  await page.waitForSelector('[data-testid="dock"] [data-tab]', { timeout: 20000 });
  // One open to load the panel's code, so the figures are the panel's, not the download's.
  await openTimed(page, 'IBM');
  for (const symbol of SYMBOLS) {
    first.push(await openTimed(page, symbol));
    await closeTab(page, symbol);
    cached.push(await openTimed(page, symbol).catch(async (error) => {
      await page.screenshot({ path: '/tmp/asset-bench-failure.png' });
      throw error;
    }));
  }
  console.log(`open to price and chart, first load: median ${median(first)} ms (min ${Math.min(...first)}, max ${Math.max(...first)}) over ${first.length}`);
  console.log(`open to price and chart, from the cache: median ${median(cached)} ms (min ${Math.min(...cached)}, max ${Math.max(...cached)}) over ${cached.length}`);
} finally {
  await browser.close();
  await server.stop();
}
