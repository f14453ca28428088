// Streams a recorded 5,000-token answer into the real chat column in Chromium and reports the
// time between animation frames; then shows conversations of many finished answers and reports
// the page's elements and script heap at each size. Run from web/: node assistant/bench/renderBench.mjs
// Env: TOKENS, RATE (the stream), HISTORY (answer counts, "60,300,600"; "" skips), STREAM=0 skips the stream.
import { build, preview } from 'vite';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(webRoot, 'package.json'));
const { chromium } = require('playwright-core');

const tokens = Number(process.env.TOKENS ?? 5000);
const rate = Number(process.env.RATE ?? 400);
const historySizes = (process.env.HISTORY ?? '0,60,300,600').split(',').filter((v) => v.trim() !== '').map(Number);
const runStream = process.env.STREAM !== '0';

// A production build, so React and the markdown pipeline run as users get them.
const outDir = mkdtempSync(path.join(tmpdir(), 'vask-render-bench-'));
await build({
  root: webRoot,
  logLevel: 'error',
  build: { outDir, emptyOutDir: true, rollupOptions: { input: path.join(webRoot, 'assistant/bench/render/index.html') } },
});
const server = await preview({ root: webRoot, logLevel: 'error', build: { outDir }, preview: { port: 0, host: '127.0.0.1' } });
const address = server.httpServer.address();
const url = `http://127.0.0.1:${address.port}/assistant/bench/render/index.html?tokens=${tokens}&rate=${rate}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
/**
 * A conversation of `answers` finished answers: elements in the page and script heap after a full
 * collection, at the bottom of the list and again after a trip to the top and back.
 */
async function measureHistory(answers) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  try {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(`${url.split('?')[0]}?history=${answers}&autostart=0`);
    await page.waitForFunction(() => window.__benchReady === true, null, { timeout: 60_000 });
    const settle = () => page.waitForTimeout(800);
    const sample = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const elements = await page.evaluate(() => document.querySelectorAll('*').length);
      return { elements, heapMB: +(metrics.JSHeapUsedSize / 1048576).toFixed(2) };
    };
    await settle();
    const atBottom = await sample();
    const list = '[data-testid="chat-messages"]';
    if (answers > 0) {
      await page.evaluate((sel) => { document.querySelector(sel).scrollTop = 0; }, list);
      await settle();
      await page.evaluate((sel) => { const el = document.querySelector(sel); el.scrollTop = el.scrollHeight; }, list);
      await settle();
    }
    const afterTrip = await sample();
    return { answers, atBottom, afterTrip };
  } finally {
    await page.close();
  }
}

try {
  if (runStream) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(url);
    await page.waitForFunction(() => window.__benchResult !== undefined, null, { timeout: 180_000, polling: 500 });
    const result = await page.evaluate(() => window.__benchResult);
    if (process.env.SCREENSHOT) await page.screenshot({ path: process.env.SCREENSHOT });
    console.log(JSON.stringify(result));
    const ms = (v) => v.toFixed(1);
    console.log(`${result.tokens} tokens at ${rate}/s over ${(result.durationMs / 1000).toFixed(1)} s: ${result.frames} frames, p50 ${ms(result.p50)} ms, p95 ${ms(result.p95)} ms, p99 ${ms(result.p99)} ms, max ${ms(result.max)} ms, ${result.over50} frames over 50 ms`);
    await page.close();
  }
  for (const answers of historySizes) console.log(JSON.stringify(await measureHistory(answers)));
} finally {
  await browser.close();
  await server.close();
  rmSync(outDir, { recursive: true, force: true });
}
