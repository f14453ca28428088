// The Dashboard from its first paint to every widget showing data, in headless Chromium against
// the reference server and the test build of the web UI. Usage: node tests/bench/dashboard-open.mjs [runs]
import { launchBrowser, newPage, startServer } from '../e2e/harness.mjs';
import { registerThroughUi } from '../e2e/flows.mjs';

const RUNS = Number(process.argv[2] || 5);
// One element per widget that only appears once that widget has its data.
const READY = [
  '[data-testid="index-card-SPY"]',
  '[data-testid="sector-heatmap-tiles"] [data-symbol]',
  '[data-grid-id="macro-dashboard"] polyline',
  '[data-grid-id="stocks"] button:has-text("AAPL")',
  '[data-grid-id="crypto"] button',
  '[data-grid-id="sectors"] tbody tr',
  '[data-grid-id="market-breadth"] [aria-hidden] span',
  '[data-grid-id="treasury-yields"] polyline',
  '[data-grid-id="crypto-fear-greed"] .text-2xl',
  '[data-grid-id="global-markets"] [aria-label="United States"]',
  '[data-grid-id="commodities-forex"] button',
];

const server = await startServer();
const browser = await launchBrowser();
const times = [];
try {
  for (let run = 0; run < RUNS; run++) {
    const { context, page } = await newPage(browser, { viewport: { width: 1600, height: 2400 } });
    await registerThroughUi(page, 'bench');
    await page.waitForSelector('[data-testid="dashboard"]', { timeout: 30000 });
    const start = await page.evaluate(() => performance.now());
    for (const selector of READY) await page.locator(selector).first().waitFor({ timeout: 30000 });
    const end = await page.evaluate(() => performance.now());
    times.push(end - start);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`dashboard open → all widgets with data: median ${median.toFixed(0)} ms, min ${times[0].toFixed(0)} ms, max ${times.at(-1).toFixed(0)} ms over ${RUNS} runs`);
