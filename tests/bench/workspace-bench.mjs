// Workspace benchmark, in headless Chromium against the reference server:
//  - restoring a saved layout of 30 panels (the store's attachDock, from the dock's ready event
//    to the restored dock), over page reloads;
//  - opening the command palette with every entry listed (key press to the rendered list).
//   node tests/bench/workspace-bench.mjs [runs]     (needs web/dist-test and build-test/server/vask-server)
import { BASE_URL, launchBrowser, startServer } from '../e2e/harness.mjs';
import { submitRegistration } from '../e2e/flows.mjs';

const runs = Number(process.argv[2] || 9);
const PANELS = 30;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function waitForDock(page, tabs = 1) {
  await page.waitForFunction((n) => document.querySelectorAll('[data-testid="dock"] [data-tab]').length >= n, tabs, { timeout: 20000 });
}

async function signIn(context) {
  const page = await context.newPage();
  await page.goto(`${BASE_URL}/`);
  await page.waitForSelector('[data-gate="tour"]', { timeout: 15000 });
  await page.getByRole('button', { name: 'Skip' }).click();
  await submitRegistration(page, { email: `bench-${Date.now()}@example.com` });
  await waitForDock(page);
  // Outside the shell the session lives in memory; this window keeps it across the reloads.
  const keeper = await context.newPage();
  // It must not save its own dock over the layout the test window works on.
  await keeper.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'vask:dockLayout' || key === 'vask:openTabs' || key === 'vask:activeTab') return;
      setItem.call(this, key, value);
    };
  });
  await keeper.goto(`${BASE_URL}/`);
  await waitForDock(keeper);
  await page.bringToFront();
  return page;
}

const server = await startServer();
const browser = await launchBrowser();
const restore = [];
const reloadToTabs = [];
const palette = [];
let entries = 0;
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await signIn(context);

  // Thirty asset panels, saved by the app itself after one change.
  const tabs = Array.from({ length: PANELS }, (_, i) => {
    const symbol = `SYM${String(i + 1).padStart(2, '0')}`;
    return { id: `STOCK-${symbol}`, component: 'asset', tabComponent: 'assetTab', title: symbol, params: { asset: { symbol, type: 'STOCK', name: symbol } } };
  });
  await page.evaluate((list) => {
    localStorage.removeItem('vask:dockLayout');
    localStorage.setItem('vask:openTabs', JSON.stringify(list));
  }, tabs);
  await page.reload();
  await waitForDock(page, PANELS);
  await page.locator('[data-tab="STOCK-SYM01"]').click();
  await page.waitForFunction(() => (localStorage.getItem('vask:dockLayout') ?? '').includes('STOCK-SYM30'), null, { timeout: 5000 });

  for (let i = 0; i < runs + 1; i++) {
    const started = Date.now();
    await page.reload();
    await waitForDock(page, PANELS);
    const measured = await page.evaluate(() => performance.getEntriesByName('dock-restore')[0]?.duration ?? null);
    if (i === 0) continue; // warm-up
    if (measured === null) throw new Error('the page recorded no dock-restore measure');
    restore.push(measured);
    reloadToTabs.push(Date.now() - started);
  }

  for (let i = 0; i < runs * 3 + 1; i++) {
    const result = await page.evaluate(async () => {
      const start = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, bubbles: true, cancelable: true }));
      for (;;) {
        const items = document.querySelectorAll('[data-testid="palette-item"]').length;
        if (items > 0) return { ms: performance.now() - start, items };
        await new Promise((r) => requestAnimationFrame(r));
      }
    });
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-testid="command-palette"]', { state: 'detached' });
    if (i === 0) continue;
    palette.push(result.ms);
    entries = result.items;
  }
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}

const fmt = (v) => `${v.toFixed(1)} ms`;
console.log(`restore of ${PANELS} panels (attachDock): median ${fmt(median(restore))}, min ${fmt(Math.min(...restore))}, max ${fmt(Math.max(...restore))} (${restore.length} runs)`);
console.log(`reload → ${PANELS} tabs shown: median ${fmt(median(reloadToTabs))}`);
console.log(`palette open with ${entries} entries (key press → list rendered, to the next frame): median ${fmt(median(palette))}, min ${fmt(Math.min(...palette))}, max ${fmt(Math.max(...palette))} (${palette.length} runs)`);
