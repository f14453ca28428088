// The desktop update end to end: an installed copy of version A finds version B on the reference
// server after "Check for Updates...", shows the banner, downloads, verifies, installs and
// restarts into B; a tampered B is refused and A keeps running.
//
// Both versions are this build's executable: test builds report the version their install.json
// names, so "B" is the same binary packaged with install.json saying 1.1.24.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { ROOT, SHELL_BIN, connect, freePort, waitFor, waitForTarget } from './harness.mjs';

const SERVER_BIN = process.env.VASK_SERVER_BIN || path.join(ROOT, 'build-test/server/vask-server');
const PLATFORM = process.arch === 'arm64' ? 'linux-aarch64' : 'linux-x86_64';
const VERSION_A = '1.1.23';
const VERSION_B = '1.1.24';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The promise's value, or null once `ms` have passed (the timer never outlives the wait). */
async function within(promise, ms) {
  let timer;
  const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve(null), ms); });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

function installJson(version) {
  return JSON.stringify({ name: 'vask-terminal', version, platform: PLATFORM });
}

/** An installed application folder: the executable beside its install.json. */
function installApplication(dir, version) {
  const root = path.join(dir, 'vask-terminal');
  mkdirSync(root, { recursive: true });
  copyFileSync(SHELL_BIN, path.join(root, 'vask-terminal'));
  execFileSync('chmod', ['755', path.join(root, 'vask-terminal')]);
  writeFileSync(path.join(root, 'install.json'), installJson(version));
  return root;
}

/** Publishes a signed package of `version` in <serverData>/releases, as ./vask package does. */
function publishRelease(work, serverData, key, version, { tamper = false } = {}) {
  const stage = installApplication(path.join(work, `stage-${version}`), version);
  const releases = path.join(serverData, 'releases');
  mkdirSync(releases, { recursive: true });
  const file = `vask-terminal-${version}-${PLATFORM}.tar.gz`;
  const packagePath = path.join(releases, file);
  execFileSync('sh', ['-c', `tar -C "${stage}" -cf - . | gzip -1 > "${packagePath}"`]);
  execFileSync('minisign', ['-S', '-s', key.secret, '-m', packagePath, '-t', `vask-terminal ${version} ${PLATFORM}`], { stdio: 'ignore' });
  if (tamper) {
    const bytes = readFileSync(packagePath);
    bytes[Math.floor(bytes.length / 2)] ^= 0x01;
    writeFileSync(packagePath, bytes);
  }
  writeFileSync(
    path.join(releases, `vask-terminal-${version}.json`),
    JSON.stringify({ version, notes: `Release ${version}`, pub_date: '2026-12-20T10:00:00Z', platforms: { [PLATFORM]: { file } } }),
  );
}

async function startServer(dataDir) {
  const port = await freePort();
  const proc = spawn(SERVER_BIN, ['--port', String(port), '--host', '127.0.0.1', '--data-dir', dataDir], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 400; i++) {
    try {
      const res = await fetch(`${url}/updater/latest`);
      if (res.status === 200) return { url, stop: () => proc.kill('SIGTERM'), kill: () => proc.kill('SIGKILL') };
    } catch {
      /* not listening yet */
    }
    await sleep(50);
  }
  proc.kill('SIGKILL');
  throw new Error('the reference server did not start');
}

/** Processes whose executable lies under `dir` (the restarted copy is not our child). */
function processesUnder(dir) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`).startsWith(dir)) found.push(Number(pid));
    } catch {
      /* gone or not ours */
    }
  }
  return found;
}

async function launchInstalled(root, { env, dataDir, port }) {
  const proc = spawn(path.join(root, 'vask-terminal'), [], {
    env: { ...process.env, XDG_DATA_HOME: dataDir, XDG_CONFIG_HOME: dataDir, XDG_RUNTIME_DIR: dataDir, VASK_TEST_DEVTOOLS_PORT: String(port), ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr = (stderr + d).slice(-20000); });
  const exit = new Promise((resolve) => proc.on('exit', (code, signal) => resolve({ code, signal })));
  const target = await waitForTarget(port, (t) => t.type === 'page' && t.url.startsWith('vaskapp://'), 40000, proc);
  return { proc, exit, target, stderr: () => stderr };
}

async function openPage(target) {
  const page = await connect(target);
  await page.send('Runtime.enable');
  await waitFor(page, `typeof window.__VASK_INTERNALS__?.invoke === 'function' && document.readyState === 'complete'`, 30000);
  // The menu listener is registered once the root has mounted.
  await sleep(500);
  return page;
}

function consoleLines(page) {
  const lines = [];
  page.onEvent((msg) => {
    if (msg.method === 'Runtime.consoleAPICalled') lines.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
  });
  return lines;
}

const chooseCheckForUpdates = (page) =>
  page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'check_for_updates' })`);
const bannerState = `document.querySelector('[data-testid="update-banner"]')?.getAttribute('data-state') ?? null`;
/** The texts of the toasts on screen of one kind ("success", "info", "error"). */
const toastTexts = (kind) => `[...document.querySelectorAll('[data-kind="${kind}"]')].map((t) => t.textContent)`;
const clickUpdateNow = `(() => { const b = [...document.querySelectorAll('[data-testid="update-banner"] button')].find((x) => x.textContent === 'Update now'); b?.click(); return Boolean(b); })()`;

describe('desktop update', () => {
  let work;
  let key;
  const cleanups = [];

  before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'vask-update-e2e-'));
    key = { secret: path.join(work, 'release.key'), pub: path.join(work, 'release.pub') };
    execFileSync('minisign', ['-G', '-W', '-p', key.pub, '-s', key.secret], { stdio: 'ignore' });
    key.configured = readFileSync(key.pub).toString('base64');
  });

  after(async () => {
    for (const cleanup of cleanups.reverse()) await cleanup();
    for (const pid of processesUnder(work)) process.kill(pid, 'SIGKILL');
    rmSync(work, { recursive: true, force: true });
  });

  test('installs version B over version A and restarts into it', { timeout: 240000 }, async () => {
    const serverData = path.join(work, 'server-good');
    publishRelease(work, serverData, key, VERSION_B);
    const server = await startServer(serverData);
    cleanups.push(() => server.stop());
    const root = installApplication(path.join(work, 'apps-good'), VERSION_A);
    const port = await freePort();
    const env = { VASK_TEST_API_URL: server.url, VASK_TEST_UPDATER_PUBKEY: key.configured };
    const a = await launchInstalled(root, { env, dataDir: path.join(work, 'data-good'), port });
    cleanups.push(() => a.proc.kill('SIGKILL'));

    const page = await openPage(a.target);
    await chooseCheckForUpdates(page);
    await waitFor(page, `${bannerState} === 'available'`, 30000);
    assert.ok(await page.evaluate(`document.querySelector('[data-testid="update-banner"]').textContent.includes('New update available')`));
    assert.deepEqual(await page.evaluate(toastTexts('info')), [`Version ${VERSION_B} is available.`]);
    assert.ok(await page.evaluate(clickUpdateNow));

    // A restarts: it ends by itself once B is in place.
    const ended = await within(a.exit, 180000);
    assert.deepEqual(ended, { code: 0, signal: null }, a.stderr());
    page.close();
    assert.equal(JSON.parse(readFileSync(path.join(root, 'install.json'), 'utf8')).version, VERSION_B);

    const target = await waitForTarget(port, (t) => t.type === 'page' && t.url.startsWith('vaskapp://'), 60000);
    const b = await openPage(target);
    const pid = await b.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|process_id')`);
    cleanups.push(() => { try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ } });
    assert.equal(readlinkSync(`/proc/${pid}/exe`), path.join(root, 'vask-terminal'));
    const check = await b.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:updater|check')`);
    assert.deepEqual(check, { available: false, currentVersion: VERSION_B });
    b.close();
  });

  test('the menu check says so when the copy is current, and when the release server is gone', { timeout: 120000 }, async () => {
    // The latest release on offer is the installed version itself.
    const serverData = path.join(work, 'server-current');
    publishRelease(work, serverData, key, VERSION_A);
    const server = await startServer(serverData);
    let serverRunning = true;
    cleanups.push(() => serverRunning && server.stop());
    const root = installApplication(path.join(work, 'apps-current'), VERSION_A);
    const env = { VASK_TEST_API_URL: server.url, VASK_TEST_UPDATER_PUBKEY: key.configured };
    const a = await launchInstalled(root, { env, dataDir: path.join(work, 'data-current'), port: await freePort() });
    cleanups.push(() => a.proc.kill('SIGKILL'));

    const page = await openPage(a.target);
    await chooseCheckForUpdates(page);
    await waitFor(page, `${toastTexts('success')}.length > 0`, 30000);
    assert.deepEqual(await page.evaluate(toastTexts('success')), ["You're running the latest version."]);
    assert.equal(await page.evaluate(bannerState), null);

    // Gone at once: a server shutting down gracefully keeps answering the shell's open connection.
    server.kill();
    serverRunning = false;
    for (let refused = false, i = 0; !refused && i < 200; i++) {
      refused = await fetch(`${server.url}/updater/latest`).then(() => false, () => true);
      if (!refused) await sleep(50);
    }
    await chooseCheckForUpdates(page);
    await waitFor(page, `${toastTexts('error')}.length > 0`, 30000);
    assert.deepEqual(await page.evaluate(toastTexts('error')), [
      "Couldn't reach the update server. Check your connection and try again.",
    ]);
    page.close();
  });

  test('a tampered package leaves version A running with the error', { timeout: 180000 }, async () => {
    const serverData = path.join(work, 'server-tampered');
    publishRelease(work, serverData, key, VERSION_B, { tamper: true });
    const server = await startServer(serverData);
    cleanups.push(() => server.stop());
    const root = installApplication(path.join(work, 'apps-tampered'), VERSION_A);
    const env = { VASK_TEST_API_URL: server.url, VASK_TEST_UPDATER_PUBKEY: key.configured };
    const a = await launchInstalled(root, { env, dataDir: path.join(work, 'data-tampered'), port: await freePort() });
    cleanups.push(() => a.proc.kill('SIGKILL'));

    const page = await openPage(a.target);
    const lines = consoleLines(page);
    await chooseCheckForUpdates(page);
    await waitFor(page, `${bannerState} === 'available'`, 30000);
    assert.ok(await page.evaluate(clickUpdateNow));

    const deadline = Date.now() + 120000;
    while (!lines.some((l) => l.includes('[Updater] install failed:')) && Date.now() < deadline) await sleep(100);
    const failure = lines.find((l) => l.includes('[Updater] install failed:'));
    assert.match(failure ?? '', /signature does not verify/);
    assert.equal(await page.evaluate(bannerState), null);
    assert.equal(a.proc.exitCode, null, 'version A keeps running');
    assert.equal(JSON.parse(readFileSync(path.join(root, 'install.json'), 'utf8')).version, VERSION_A);
    assert.deepEqual(readdirSync(path.dirname(root)), ['vask-terminal']);
    const check = await page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:updater|check')`);
    assert.equal(check.currentVersion, VERSION_A);
    page.close();
  });
});
