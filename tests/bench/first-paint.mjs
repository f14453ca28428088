// First paint of the main screen against a blank page, in headless Chromium, both served by the
// same reference server. A returning, signed-in user opens the application (a fresh browser
// context per run: empty cache, the session handed over the way an older build left it in local
// storage); the figure is navigation → the frame after the main screen's root appears. The blank
// page is a tiny HTML file beside the web UI, timed the same way. Prints medians and the ratio,
// and with --trace writes one Chromium trace of the main screen's load for a closer look.
//
// Several builds can be compared in one run (repeat --web-root): each round restarts the server on
// each build in turn and times a blank page and the main screen there, so a busy moment of the
// machine weighs on every build alike; each build's ratio is against its own blank pages.
//   node tests/bench/first-paint.mjs [runs] [--trace out.json] [--web-root DIR]...
//   (needs web/dist-test, or the builds given by --web-root, and build-test/server/vask-server;
//   VASK_TEST_PORT picks the port, which every build's API address must name)
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { BASE_URL, SERVER_BIN, TEST_PORT, WEB_ROOT, launchBrowser } from '../e2e/harness.mjs';

const args = process.argv.slice(2);
const traceAt = args.indexOf('--trace');
const tracePath = traceAt >= 0 ? args.splice(traceAt, 2)[1] : null;
const sourceRoots = [];
for (let at = args.indexOf('--web-root'); at >= 0; at = args.indexOf('--web-root')) sourceRoots.push(path.resolve(args.splice(at, 2)[1]));
if (sourceRoots.length === 0) sourceRoots.push(WEB_ROOT);
const runs = Number(args[0] || 15);

const median = (values) => {
  const sorted = values.filter((v) => v !== null).sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

/** Marks `window.__painted` in the frame after an element matching the selector first exists. */
function paintProbe(selector) {
  return `(() => {
    const done = () => requestAnimationFrame(() => setTimeout(() => { window.__painted = performance.now(); }, 0));
    const seen = () => document.querySelector(${JSON.stringify(selector)}) !== null;
    const observer = new MutationObserver(() => { if (seen()) { observer.disconnect(); done(); } });
    observer.observe(document, { subtree: true, childList: true });
  })();`;
}

async function startServer(webRoot) {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'vask-first-paint-'));
  const proc = spawn(SERVER_BIN, ['--port', String(TEST_PORT), '--host', '127.0.0.1', '--data-dir', dataDir,
    '--web-root', webRoot, '--seed', '42', '--test-hooks'], { stdio: 'ignore' });
  let running = true;
  const exited = new Promise((r) => proc.on('exit', () => { running = false; r(); }));
  const deadline = Date.now() + 15000;
  for (;;) {
    // Another server on the port would answer in its place.
    if (!running) throw new Error(`the server exited at start (is port ${TEST_PORT} taken?)`);
    try {
      if ((await fetch(`${BASE_URL}/__test/health`)).ok) break;
    } catch {
      /* not up yet */
    }
    if (Date.now() > deadline) {
      proc.kill('SIGKILL');
      throw new Error('the server did not start');
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  return {
    async stop() {
      proc.kill('SIGTERM');
      const timer = setTimeout(() => proc.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

async function newSession() {
  const res = await fetch(`${BASE_URL}/__test/sessions`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' });
  if (!res.ok) throw new Error(`no test session: ${res.status}`);
  return res.json();
}

/** One timed load; returns navigation → painted, first contentful paint and what the page waited on. */
async function timedLoad(browser, url, selector, session, trace) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  try {
    if (session) {
      await context.addInitScript((s) => {
        localStorage.setItem('vask:accessToken', s.accessToken);
        localStorage.setItem('vask:refreshToken', s.refreshToken);
        localStorage.setItem('vask:user', JSON.stringify(s.user));
        localStorage.setItem('vask-v3-tour-completed', '1');
      }, session);
    }
    await context.addInitScript(paintProbe(selector));
    const page = await context.newPage();
    if (trace) await browser.startTracing(page, { path: trace, screenshots: true });
    await page.goto(url);
    await page.waitForFunction(() => window.__painted !== undefined, null, { timeout: 20000 });
    if (trace) await browser.stopTracing();
    return await page.evaluate(async () => {
      // Paint entries arrive a little after the frame is shown.
      const fcp = await new Promise((resolve) => {
        const timer = setTimeout(() => resolve(null), 2000);
        new PerformanceObserver((list) => {
          const entry = list.getEntriesByName('first-contentful-paint')[0];
          if (entry) {
            clearTimeout(timer);
            resolve(entry.startTime);
          }
        }).observe({ type: 'paint', buffered: true });
      });
      return {
        painted: window.__painted,
        fcp,
        lastFile: Math.max(...performance.getEntriesByType('resource').map((e) => e.responseEnd), 0),
      };
    });
  } finally {
    await context.close();
  }
}

const BLANK_PAGE =
  '<!doctype html><html><head><meta charset="utf-8"><title>blank</title></head><body style="background:#09090b;color:#fafaf9"><p id="blank">blank</p></body></html>';

const builds = sourceRoots.map((source) => {
  const webRoot = mkdtempSync(path.join(tmpdir(), 'vask-first-paint-web-'));
  cpSync(source, webRoot, { recursive: true });
  writeFileSync(path.join(webRoot, 'blank.html'), BLANK_PAGE);
  return { source, webRoot, blank: [], main: [] };
});

const browser = await launchBrowser();
try {
  for (let i = 0; i < runs + 1; i++) {
    for (const build of builds) {
      const server = await startServer(build.webRoot);
      try {
        // The server compresses each file once, at its first request: a load before the timed ones
        // keeps that out of the figures.
        await timedLoad(browser, `${BASE_URL}/`, '[data-testid="screen-main-shell"]', await newSession(), null);
        const traceThis = i === runs && build === builds.at(-1) && tracePath;
        const b = await timedLoad(browser, `${BASE_URL}/blank.html`, '#blank', null, null);
        const m = await timedLoad(browser, `${BASE_URL}/`, '[data-testid="screen-main-shell"]', await newSession(), traceThis);
        if (i === 0) continue; // warm-up: the browser's first processes
        build.blank.push(b);
        build.main.push(m);
      } finally {
        await server.stop();
      }
    }
  }
} finally {
  await browser.close();
  for (const build of builds) rmSync(build.webRoot, { recursive: true, force: true });
}

const fmt = (v) => (Number.isFinite(v) ? `${v.toFixed(0)} ms` : 'n/a');
for (const { source, blank, main } of builds) {
  const blankPaint = median(blank.map((r) => r.painted));
  const mainPaint = median(main.map((r) => r.painted));
  console.log(`${source}:`);
  console.log(`  blank page: navigation → painted median ${fmt(blankPaint)} (first contentful paint ${fmt(median(blank.map((r) => r.fcp)))})`);
  console.log(`  main screen: navigation → painted median ${fmt(mainPaint)}, min ${fmt(Math.min(...main.map((r) => r.painted)))}, max ${fmt(Math.max(...main.map((r) => r.painted)))}`);
  console.log(`  main screen: first contentful paint median ${fmt(median(main.map((r) => r.fcp)))}, last file received median ${fmt(median(main.map((r) => r.lastFile)))}`);
  console.log(`  ratio main screen / blank page: ${(mainPaint / blankPaint).toFixed(1)}× (${runs} runs each)`);
}
if (tracePath) console.log(`trace of the last main-screen load: ${tracePath}`);
