// Web UI boot benchmark: the main script's size (raw and Brotli) and the time from navigation to
// the first screen the gate decides, in headless Chromium against the reference server.
//   node tests/bench/web-boot.mjs [runs]     (needs web/dist-test and build-test/server/vask-server)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { BASE_URL, WEB_ROOT, launchBrowser, startServer } from '../e2e/harness.mjs';

const runs = Number(process.argv[2] || 9);

function mainScriptSizes() {
  const html = readFileSync(path.join(WEB_ROOT, 'index.html'), 'utf8');
  const src = html.match(/<script type="module"[^>]*src="([^"]+)"/)?.[1];
  if (!src) throw new Error('no module script in index.html');
  const bytes = readFileSync(path.join(WEB_ROOT, src));
  const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
  return { file: src, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length, brotli: brotli.length };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const sizes = mainScriptSizes();
console.log(`main script ${sizes.file}: ${(sizes.raw / 1024).toFixed(1)} KiB raw, ${(sizes.gzip / 1024).toFixed(1)} KiB gzip, ${(sizes.brotli / 1024).toFixed(1)} KiB brotli`);

const server = await startServer();
const browser = await launchBrowser();
const firstGate = [];
const afterScript = [];
const settled = [];
try {
  for (let i = 0; i < runs + 1; i++) {
    // A fresh context per run: empty storage and cache, like a first start.
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.goto(`${BASE_URL}/`);
    await page.waitForSelector('[data-gate="tour"]', { timeout: 15000 });
    const marks = await page.evaluate((script) => ({
      gate: performance.getEntriesByName('first-gate-render')[0]?.startTime ?? null,
      scriptReceived: performance.getEntriesByType('resource').find((e) => e.name.endsWith(script))?.responseEnd ?? null,
      now: performance.now(),
    }), sizes.file);
    await context.close();
    if (i === 0) continue; // warm-up: the server's first answers and the browser's first process
    if (marks.gate === null) throw new Error('the page set no first-gate-render mark');
    firstGate.push(marks.gate);
    if (marks.scriptReceived !== null) afterScript.push(marks.gate - marks.scriptReceived);
    settled.push(marks.now);
  }
} finally {
  await browser.close();
  await server.stop();
}

const fmt = (v) => `${v.toFixed(0)} ms`;
console.log(`navigation → first gate render: median ${fmt(median(firstGate))}, min ${fmt(Math.min(...firstGate))}, max ${fmt(Math.max(...firstGate))} (${runs} runs)`);
console.log(`main script received → first gate render: median ${fmt(median(afterScript))}, min ${fmt(Math.min(...afterScript))}, max ${fmt(Math.max(...afterScript))}`);
console.log(`navigation → first-visit screen ("tour") shown: median ${fmt(median(settled))} (includes the session restore)`);
