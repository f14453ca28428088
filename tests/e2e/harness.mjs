// Shared harness for the browser end-to-end suites: a real reference server with a fresh data
// folder, serving the test build of the web UI, and Debian's Chromium driven by playwright-core.
import { spawn } from 'node:child_process';
import { after, before } from 'node:test';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

export const ROOT = process.env.VASK_ROOT || path.resolve(new URL('../..', import.meta.url).pathname);
export const TEST_PORT = Number(process.env.VASK_TEST_PORT || 18787);
export const BASE_URL = `http://127.0.0.1:${TEST_PORT}`;
export const SERVER_BIN = path.join(ROOT, 'build-test/server/vask-server');
export const WEB_ROOT = path.join(ROOT, 'web/dist-test');

const require = createRequire(path.join(ROOT, 'web/package.json'));
const { chromium } = require('playwright-core');

export const CHROMIUM_ARGS = [
  '--headless=new',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
];

async function waitForHttp(url, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const res = await fetch(url);
      if (res.status < 500) return;
    } catch (err) {
      lastError = err;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`server at ${url} did not answer in ${timeoutMs} ms: ${lastError}`);
}

/**
 * Starts vask-server on the test port with a throw-away data folder and test hooks on.
 * Returns { url, dataDir, stop() }. Extra flags may be passed (for example ['--clock', '...']).
 */
export async function startServer(extraArgs = []) {
  if (!existsSync(SERVER_BIN)) throw new Error(`missing ${SERVER_BIN}: run ./vask build first`);
  const dataDir = mkdtempSync(path.join(tmpdir(), 'vask-e2e-'));
  const args = ['--port', String(TEST_PORT), '--host', '127.0.0.1', '--data-dir', dataDir,
    '--web-root', WEB_ROOT, '--seed', '42', '--test-hooks', ...extraArgs];
  const proc = spawn(SERVER_BIN, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr = (stderr + d).slice(-20000); });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  try {
    await waitForHttp(`${BASE_URL}/app/config?app=vask_terminal&platform=web&version=0.0.0&locale=en`, 15000);
  } catch (err) {
    proc.kill('SIGKILL');
    throw new Error(`${err.message}\n${stderr}`);
  }
  return {
    url: BASE_URL,
    dataDir,
    logs: () => stderr,
    async stop() {
      proc.kill('SIGTERM');
      const timer = setTimeout(() => proc.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** Launches headless Debian Chromium. */
/** Page script: marks the welcome tour as seen before the page's own scripts run. */
export function quietWelcomeTour() {
  try {
    if (!localStorage.getItem('vask:tour:welcome:v1')) localStorage.setItem('vask:tour:welcome:v1', 'done');
  } catch {
    /* storage unavailable: nothing to mark */
  }
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

/**
 * Starts a reference server and a browser before the enclosing suite's tests and stops both after
 * them; the returned object holds the two once they are up.
 */
export function useServerAndBrowser() {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await startServer();
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.stop();
  });
  return env;
}

/**
 * A fresh browser context and page with console lines collected in page.consoleLines. The
 * automatic welcome tour is marked as seen, so its overlay stays out of suites about other things;
 * `{ tours: true }` leaves it on.
 */
export async function newPage(browser, { tours = false, ...options } = {}) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, ...options });
  if (!tours) await context.addInitScript(quietWelcomeTour);
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (msg) => page.consoleLines.push(msg.text()));
  return { context, page };
}
