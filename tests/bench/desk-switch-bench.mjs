// Desk switch benchmark, in headless Chromium against the reference server: switching from the
// title strip's menu to a desk of 30 asset tabs (menu item click → every tab drawn, to the next
// frame), against switching to a desk with the Dashboard alone as the baseline.
//   node tests/bench/desk-switch-bench.mjs [runs]     (needs web/dist-test and build-test/server/vask-server)
import { BASE_URL, launchBrowser, quietWelcomeTour, startServer } from '../e2e/harness.mjs';
import { submitRegistration, waitForGate } from '../e2e/flows.mjs';

const runs = Number(process.argv[2] || 9);
const PANELS = 30;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const assetTab = (i) => {
  const symbol = `SYM${String(i + 1).padStart(2, '0')}`;
  return { id: `STOCK-${symbol}`, component: 'asset', tabComponent: 'assetTab', title: symbol, params: { asset: { symbol, type: 'STOCK', name: symbol } } };
};
const dashboardTab = { id: 'dashboard', component: 'dashboard', tabComponent: 'dashboardTab', title: 'Dashboard', params: {} };
const desk = (id, name, tabs) => ({ id, name, icon: 'Layers', createdAt: 1, updatedAt: 1, snapshot: { activeTabs: tabs, activeTabId: tabs[0].id } });

/** Opens the switcher, then clicks the desk and waits (frame by frame) until the dock shows `tabs` tabs. */
async function switchTo(page, name, tabs) {
  await page.getByTestId('desk-switcher').click();
  await page.getByTestId('desk-menu-item').filter({ hasText: name }).waitFor();
  return page.evaluate(
    async ({ name, tabs }) => {
      const item = [...document.querySelectorAll('[data-testid="desk-menu-item"]')].find((el) => el.textContent?.includes(name));
      performance.clearMeasures('desk-switch-tabs');
      const start = performance.now();
      item.click();
      for (;;) {
        const shown = document.querySelectorAll('[data-testid="dock"] [data-tab]').length;
        if (shown === tabs) return { drawn: performance.now() - start, dock: performance.getEntriesByName('desk-switch-tabs')[0]?.duration ?? NaN };
        if (performance.now() - start > 10_000) throw new Error(`the dock shows ${shown} tabs, not ${tabs}`);
        await new Promise((r) => requestAnimationFrame(r));
      }
    },
    { name, tabs },
  );
}

const server = await startServer();
const browser = await launchBrowser();
const big = [];
const small = [];
const bigDock = [];
const smallDock = [];
try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await context.addInitScript(quietWelcomeTour);
  const page = await context.newPage();
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'tour');
  await page.getByRole('button', { name: 'Skip' }).click();
  await submitRegistration(page, { email: `desk-bench-${Date.now()}@example.com` });
  await waitForGate(page, 'main-shell');
  // Outside the shell the session lives in memory; this window keeps it across the reload.
  const keeper = await context.newPage();
  await keeper.goto(`${BASE_URL}/`);
  await waitForGate(keeper, 'main-shell');
  await page.bringToFront();

  await page.evaluate((desks) => localStorage.setItem('vask:workspaces-v2', JSON.stringify(desks)), [
    desk('ws-big', 'Thirty tabs', Array.from({ length: PANELS }, (_, i) => assetTab(i))),
    desk('ws-small', 'Dashboard only', [dashboardTab]),
  ]);
  await page.reload();
  await waitForGate(page, 'main-shell');
  await page.waitForSelector('[data-testid="dock"] [data-tab]');

  for (let i = 0; i < runs + 1; i++) {
    const toBig = await switchTo(page, 'Thirty tabs', PANELS);
    const toSmall = await switchTo(page, 'Dashboard only', 1);
    if (i === 0) continue; // warm-up: the asset panel's code loads on the first switch
    big.push(toBig.drawn);
    small.push(toSmall.drawn);
    bigDock.push(toBig.dock);
    smallDock.push(toSmall.dock);
  }
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}

const fmt = (v) => `${v.toFixed(1)} ms`;
console.log(`switch to a desk of ${PANELS} tabs: median ${fmt(median(big))}, min ${fmt(Math.min(...big))}, max ${fmt(Math.max(...big))} (${big.length} runs)`);
console.log(`switch to a desk of 1 tab (baseline): median ${fmt(median(small))}, min ${fmt(Math.min(...small))}, max ${fmt(Math.max(...small))}`);
console.log(`ratio: ${(median(big) / median(small)).toFixed(1)}×`);
console.log(`dock work alone (remove and add panels): ${PANELS} tabs median ${fmt(median(bigDock))}, max ${fmt(Math.max(...bigDock))}; 1 tab median ${fmt(median(smallDock))}`);
