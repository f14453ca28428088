// The shell's platform services from the page's side: single instance and deep links, the
// grant, the HTTP client and its scope, the opener, the store through a restart, notifications.
// No session bus is reachable here (or only a private one the suite starts), so the credential
// store is absent and the suite never touches the keyring of the machine running it.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createTcpServer } from 'node:net';
import { readFileSync, readdirSync, writeFileSync, statSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';
import { launchShell, connect, waitFor, waitForTarget, ROOT, SHELL_BIN } from './harness.mjs';

const NO_BUS = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/vask-test-bus' };
// The target can be listed while its first, empty document still shows: wait for the real page.
const PAGE_READY = "location.protocol === 'vaskapp:' && document.readyState === 'complete' && !!window.__VASK_INTERNALS__";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const cleanups = [];
after(async () => {
  for (const fn of cleanups.reverse()) await fn();
});

async function startShell(options = {}) {
  const shell = await launchShell({ ...options, env: { ...NO_BUS, ...options.env } });
  const page = await connect(shell.target);
  await waitFor(page, PAGE_READY, 20000);
  cleanups.push(async () => {
    page.close();
    await shell.stop();
  });
  return { shell, page };
}

/** Calls a command from the page; resolves { ok, value } or { ok: false, error }. */
function invoke(page, command, args = {}) {
  return page.evaluate(
    `window.__VASK_INTERNALS__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})
       .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }))`,
  );
}

async function exitWithin(shell, ms) {
  return Promise.race([shell.exit, sleep(ms).then(() => ({ timedOut: true }))]);
}

test('a second launch while the window is minimised brings it forward and ends', async () => {
  const { shell, page } = await startShell();
  assert.equal((await invoke(page, 'plugin:__test|minimize')).ok, true);
  await waitFor(page, `window.__VASK_INTERNALS__.invoke('plugin:window|is_minimized')`);

  const second = await launchShell({ dataDir: shell.dataDir, waitForPage: false, env: NO_BUS });
  const result = await exitWithin(second, 20000);
  assert.deepEqual(result, { code: 0, signal: null }, second.stderr());

  await waitFor(page, `window.__VASK_INTERNALS__.invoke('plugin:window|is_minimized').then((m) => !m)`);
  assert.deepEqual((await invoke(page, 'plugin:window|is_visible')).value, true);
  assert.equal(shell.proc.exitCode, null, 'the first instance keeps running');
});

test('deep links of a second launch reach the page as one event, in order, and nothing else does', async () => {
  const { shell, page } = await startShell();
  await page.evaluate(`window.__deepLinks = [];
    window.__VASK__.event.listen('deep-link', (e) => window.__deepLinks.push(e.payload))`);
  const callback = 'vask://auth-callback?accessToken=secret-access&refreshToken=secret-refresh&user=%7B%22id%22%3A%22u1%22%7D';
  const attribution = 'VASK://attribution?token=att-1';
  const second = await launchShell({
    dataDir: shell.dataDir,
    waitForPage: false,
    env: NO_BUS,
    args: ['--flag', callback, 'https://example.com', 'vask://brokerage\u0001/callback', attribution],
  });
  assert.equal((await exitWithin(second, 20000)).code, 0, second.stderr());
  await waitFor(page, 'window.__deepLinks.length > 0');
  await sleep(300); // a second event would arrive right behind the first
  assert.deepEqual(await page.evaluate('window.__deepLinks'), [[callback, attribution]]);
  assert.deepEqual((await invoke(page, 'plugin:deep-link|get_current')).value, [callback, attribution]);
  // The refused link is reported by count; no URL, and so no token, reaches a log.
  assert.match(shell.stderr(), /ignored 1 deep link/);
  for (const log of [shell.stderr(), second.stderr()]) assert.doesNotMatch(log, /secret-access|secret-refresh/);
});

test('a second launch with thousands of arguments still hands its deep link over', async () => {
  const { shell, page } = await startShell();
  await page.evaluate(`window.__deepLinks = [];
    window.__VASK__.event.listen('deep-link', (e) => window.__deepLinks.push(e.payload))`);
  const args = Array.from({ length: 5000 }, (_, i) => `--argument-number-${i}`);
  args.push('vask://attribution?token=after-5000');
  const second = await launchShell({ dataDir: shell.dataDir, waitForPage: false, env: NO_BUS, args });
  assert.equal((await exitWithin(second, 20000)).code, 0, second.stderr());
  await waitFor(page, 'window.__deepLinks.length === 1');
  assert.deepEqual(await page.evaluate('window.__deepLinks[0]'), ['vask://attribution?token=after-5000']);
});

test('an instance that crashed leaves nothing that stops the next launch', async () => {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'vask-shell-e2e-'));
  cleanups.push(() => rmSync(dataDir, { recursive: true, force: true }));
  const crashed = await launchShell({ dataDir, env: NO_BUS });
  crashed.proc.kill('SIGKILL');
  await crashed.exit;
  assert.ok(readdirSync(dataDir).some((name) => name.endsWith('.sock')), 'the killed instance left its socket behind');

  const next = await launchShell({ dataDir, env: NO_BUS });
  cleanups.push(() => next.stop());
  assert.ok(next.target, 'the next launch became the running instance');
  // And it answers later launches in turn.
  const third = await launchShell({ dataDir, waitForPage: false, env: NO_BUS });
  assert.equal((await exitWithin(third, 20000)).code, 0, third.stderr());
});

// --- HTTP client --------------------------------------------------------------------------------

async function startApi() {
  const trap = { connections: 0 };
  const trapServer = createTcpServer((socket) => {
    trap.connections += 1;
    socket.destroy();
  });
  await new Promise((r) => trapServer.listen(0, '127.0.0.1', r));
  trap.port = trapServer.address().port;

  const seen = { slow: null };
  const api = createHttpServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const url = new URL(req.url, 'http://x');
      if (url.pathname === '/echo') {
        res.writeHead(201, 'Created Here', { 'content-type': 'application/json', 'x-reply': 'yes' });
        res.end(JSON.stringify({ method: req.method, headers: req.headers, body: Buffer.concat(chunks).toString('utf8') }));
      } else if (url.pathname === '/stream') {
        res.writeHead(200, { 'content-type': 'text/plain' });
        for (let i = 0; i < 10; i++) res.write(String(i).repeat(30000));
        res.end('end');
      } else if (url.pathname === '/empty') {
        res.writeHead(204);
        res.end();
      } else if (url.pathname === '/missing') {
        res.writeHead(404, { 'content-type': 'application/json' });
        res.end('{"message":"Watchlist not found"}');
      } else if (url.pathname === '/redirect-in') {
        res.writeHead(302, { location: '/echo' });
        res.end();
      } else if (url.pathname === '/redirect-out') {
        res.writeHead(302, { location: `http://127.0.0.1:${trap.port}/stolen` });
        res.end();
      } else if (url.pathname === '/slow') {
        seen.slow = req;
        res.writeHead(200, { 'content-type': 'text/plain' });
        res.write('first part;');
      } else {
        res.writeHead(500);
        res.end();
      }
    });
  });
  await new Promise((r) => api.listen(0, '127.0.0.1', r));
  const apiUrl = `http://127.0.0.1:${api.address().port}`;
  cleanups.push(async () => {
    api.closeAllConnections?.();
    await new Promise((r) => api.close(r));
    await new Promise((r) => trapServer.close(r));
  });
  return { apiUrl, trap, seen };
}

// The web UI's own fetch over the shell, compiled from its source, so both sides are checked
// against each other rather than against a copy of the protocol.
function shellHttpScript() {
  const require = createRequire(path.join(ROOT, 'web/package.json'));
  const esbuild = require('esbuild');
  const source = readFileSync(path.join(ROOT, 'web/foundation/api/shellHttp.ts'), 'utf8');
  const { code } = esbuild.transformSync(source, { loader: 'ts', format: 'iife', globalName: '__shellHttp', target: 'chrome102' });
  return `${code}; window.__shellFetch = __shellHttp.createShellHttpFetch((c, a) => window.__VASK_INTERNALS__.invoke(c, a)); true`;
}

test('requests outside the scope are refused before any connection is made', async () => {
  const { apiUrl, trap } = await startApi();
  const { page } = await startShell({ env: { VASK_TEST_API_URL: apiUrl } });
  const apiPort = new URL(apiUrl).port;
  const outside = [
    `http://127.0.0.1:${trap.port}/`,
    `http://localhost:${trap.port}/`,
    `http://127.0.0.1:${apiPort}@127.0.0.1:${trap.port}/`,
    `http://127.0.0.1:${trap.port}\\@127.0.0.1:${apiPort}/`,
    `https://127.0.0.1:${trap.port}/`,
    `http://127.0.0.1:${trap.port}/\r\nx`,
    `http://127.0.0.1:${apiPort}.evil.net/`,
  ];
  for (const url of outside) {
    const refused = await invoke(page, 'plugin:http|fetch', { clientConfig: { method: 'GET', url, headers: [], data: null } });
    assert.equal(refused.ok, false, url);
    assert.match(refused.error, /url not allowed/, url);
    assert.match(refused.error, /scope/, url);
  }
  // A redirect from inside the scope to outside it is not followed.
  const redirected = await page.evaluate(`(async () => {
    const rid = await window.__VASK_INTERNALS__.invoke('plugin:http|fetch', { clientConfig: { method: 'GET', url: '${apiUrl}/redirect-out', headers: [], data: null } });
    return window.__VASK_INTERNALS__.invoke('plugin:http|fetch_send', { rid }).then(() => 'followed', (e) => String(e));
  })()`);
  assert.match(redirected, /redirect to a url not allowed/);
  await sleep(200);
  assert.equal(trap.connections, 0, 'the outside host never saw a connection');
});

test("the web UI's shellFetch works over the HTTP client like fetch", async () => {
  const { apiUrl, seen } = await startApi();
  const { page } = await startShell({ env: { VASK_TEST_API_URL: apiUrl } });
  assert.equal(await page.evaluate(shellHttpScript()), true);

  const echo = await page.evaluate(`(async () => {
    const r = await window.__shellFetch('${apiUrl}/redirect-in', { method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Client': 'vask-desktop' }, body: JSON.stringify({ a: 'é' }) });
    return { status: r.status, statusText: r.statusText, url: r.url, reply: r.headers.get('x-reply'), json: await r.json() };
  })()`);
  // A 302 to a path of the API is followed (as GET, as fetch would for a 302).
  assert.equal(echo.status, 201);
  assert.equal(echo.statusText, 'Created Here');
  assert.equal(echo.url, `${apiUrl}/echo`);
  assert.equal(echo.reply, 'yes');
  assert.equal(echo.json.headers['x-client'], 'vask-desktop');
  assert.equal(echo.json.headers.cookie, undefined);

  const direct = await page.evaluate(`(async () => {
    const r = await window.__shellFetch('${apiUrl}/echo', { method: 'PUT', headers: { 'Content-Type': 'application/json' }, body: '{"name":"é"}' });
    return r.json();
  })()`);
  assert.deepEqual([direct.method, direct.body], ['PUT', '{"name":"é"}']);

  const others = await page.evaluate(`(async () => {
    const stream = await window.__shellFetch('${apiUrl}/stream');
    const reader = stream.body.getReader();
    let chunks = 0, text = '';
    const decoder = new TextDecoder();
    for (;;) { const { value, done } = await reader.read(); if (done) break; chunks++; text += decoder.decode(value, { stream: true }); }
    const empty = await window.__shellFetch('${apiUrl}/empty');
    const missing = await window.__shellFetch('${apiUrl}/missing');
    return { chunks, length: text.length, tail: text.slice(-3), empty: [empty.status, empty.body], missing: [missing.status, await missing.text()] };
  })()`);
  assert.ok(others.chunks > 1, `the body arrived in ${others.chunks} chunk(s)`);
  assert.equal(others.length, 300003);
  assert.equal(others.tail, 'end');
  assert.deepEqual(others.empty, [204, null]);
  assert.deepEqual(others.missing, [404, '{"message":"Watchlist not found"}']);

  // Aborting a streaming response cancels it in the shell and closes the connection.
  await page.evaluate(`window.__abort = new AbortController();
    window.__slow = window.__shellFetch('${apiUrl}/slow', { signal: window.__abort.signal })
      .then(async (r) => { const reader = r.body.getReader(); for (;;) { if ((await reader.read()).done) return 'finished'; } })
      .then((t) => t, (e) => e.name + ': ' + e.message); true`);
  const deadline = Date.now() + 10000;
  while (!seen.slow && Date.now() < deadline) await sleep(20);
  assert.ok(seen.slow, 'the slow request reached the server');
  const closed = new Promise((r) => seen.slow.socket.once('close', r));
  await page.evaluate('window.__abort.abort(); true');
  assert.equal(await page.evaluate('window.__slow'), 'AbortError: Request cancelled');
  await closed;
});

// --- opener, grant, process, store ---------------------------------------------------------------

test('mailto: goes to the system opener while file: and file paths are refused', async () => {
  const logDir = mkdtempSync(path.join(tmpdir(), 'vask-opener-'));
  cleanups.push(() => rmSync(logDir, { recursive: true, force: true }));
  const log = path.join(logDir, 'opened.txt');
  const { page } = await startShell({ env: { VASK_TEST_OPENER_LOG: log } });
  const mail = await invoke(page, 'plugin:opener|open_url', { url: 'mailto:support@vask.example?subject=Hi' });
  assert.equal(mail.ok, true, mail.error);
  const refusals = [
    ['plugin:opener|open_url', { url: 'file:///etc/passwd' }, /url not allowed/],
    ['plugin:opener|open_url', { url: 'https://example.com', with: '/usr/bin/xterm' }, /`with` is not accepted/],
    ['plugin:opener|open_url', { url: 'https://example.com/\u0007' }, /control characters/],
    ['plugin:opener|open_path', { path: '/etc/passwd' }, /not found|not allowed/],
    // Outside the application's folders: one answer, whether or not anything is there.
    ['plugin:opener|reveal_item_in_dir', { path: '/etc/passwd' }, /only items in the application's data or download folder/],
    ['plugin:opener|reveal_item_in_dir', { path: '/etc/no-such-file' }, /only items in the application's data or download folder/],
  ];
  for (const [command, args, expected] of refusals) {
    const refused = await invoke(page, command, args);
    assert.equal(refused.ok, false, JSON.stringify(args));
    assert.match(refused.error, expected);
  }
  assert.equal(readFileSync(log, 'utf8'), 'open_url mailto:support@vask.example?subject=Hi\n');
});

test('exit is refused, restart starts a new process that finds the store as it was left', async () => {
  const { shell, page } = await startShell();
  const secret = 'access-token-restart-123';
  const written = await page.evaluate(`(async () => {
    const inv = window.__VASK_INTERNALS__.invoke;
    const rid = await inv('plugin:store|load', { path: 'session.json', options: { autoSave: false } });
    await inv('plugin:store|set', { rid, key: 'vask:accessToken', value: '${secret}' });
    await inv('plugin:store|set', { rid, key: 'vask:user', value: '{"id":"u1"}' });
    await inv('plugin:store|save', { rid });
    const prefs = await inv('plugin:store|load', { path: 'prefs/ui.json' });
    await inv('plugin:store|set', { rid: prefs, key: 'zoom', value: 1.25 });  // saved by itself
    return inv('plugin:store|entries', { rid });
  })()`);
  assert.deepEqual(written, [['vask:accessToken', secret], ['vask:user', '{"id":"u1"}']]);

  const exit = await invoke(page, 'plugin:process|exit', { code: 0 });
  assert.equal(exit.ok, false);
  assert.match(exit.error, /not allowed/);
  assert.equal(shell.proc.exitCode, null);

  // The process may end before any answer makes it back; its exit status tells.
  page.evaluate("setTimeout(() => window.__VASK_INTERNALS__.invoke('plugin:process|restart').catch(() => {}), 50); true").catch(() => {});
  assert.deepEqual(await exitWithin(shell, 20000), { code: 0, signal: null });

  // The new process inherits the environment, DevTools port included.
  const target = await waitForTarget(shell.port, (t) => t.type === 'page' && t.url.startsWith('vaskapp://'), 30000);
  const next = await connect(target);
  await waitFor(next, PAGE_READY, 20000);
  const pid = (await invoke(next, 'plugin:__test|process_id')).value;
  cleanups.push(async () => {
    next.close();
    await stopPid(pid);
  });
  await waitFor(next, PAGE_READY, 20000);
  const reread = await next.evaluate(`(async () => {
    const inv = window.__VASK_INTERNALS__.invoke;
    const rid = await inv('plugin:store|load', { path: 'session.json' });
    const prefs = await inv('plugin:store|load', { path: 'prefs/ui.json' });
    return { token: await inv('plugin:store|get', { rid, key: 'vask:accessToken' }), zoom: await inv('plugin:store|get', { rid: prefs, key: 'zoom' }) };
  })()`);
  assert.deepEqual(reread, { token: [secret, true], zoom: [1.25, true] });

  // No credential store answers here: the file keeps the token, for this user's eyes only,
  // and one warning line says so without the token.
  const file = path.join(shell.dataDir, 'com.vask.terminal/stores/session.json');
  assert.equal(statSync(file).mode & 0o777, 0o600);
  assert.equal(JSON.parse(readFileSync(file, 'utf8')).secrets, 'file');
  const warnings = shell.stderr().split('\n').filter((l) => l.includes('no credential store answered'));
  assert.equal(warnings.length, 1);
  assert.doesNotMatch(shell.stderr(), new RegExp(secret));
});

async function stopPid(pid) {
  if (!pid) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    return;
  }
  for (let i = 0; i < 100; i++) {
    try {
      process.kill(pid, 0);
    } catch {
      return;
    }
    await sleep(50);
  }
  try {
    process.kill(pid, 'SIGKILL');
  } catch {
    /* gone */
  }
}

test('a damaged store file is kept aside and the store starts empty', async () => {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'vask-shell-e2e-'));
  cleanups.push(() => rmSync(dataDir, { recursive: true, force: true }));
  const folder = path.join(dataDir, 'com.vask.terminal');
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, 'prefs.json'), '{"vaskStore":1,"entries":{"a":');
  const shell = await launchShell({ dataDir, env: NO_BUS });
  const page = await connect(shell.target);
  cleanups.push(async () => {
    page.close();
    await shell.stop();
  });
  await waitFor(page, PAGE_READY, 20000);
  const loaded = await page.evaluate(`(async () => {
    const rid = await window.__VASK_INTERNALS__.invoke('plugin:store|load', { path: 'prefs.json' });
    return window.__VASK_INTERNALS__.invoke('plugin:store|length', { rid });
  })()`);
  assert.equal(loaded, 0);
  // The file was left where earlier versions kept stores; it moved into the stores' folder first.
  const stores = path.join(folder, 'stores');
  const aside = readdirSync(stores).filter((n) => n.startsWith('prefs.json.corrupt-'));
  assert.equal(aside.length, 1);
  assert.equal(readFileSync(path.join(stores, aside[0]), 'utf8'), '{"vaskStore":1,"entries":{"a":');
  assert.match(shell.stderr(), /store "prefs.json" could not be read/);
  assert.ok(!existsSync(path.join(folder, 'prefs.json')));
  assert.ok(!existsSync(path.join(stores, 'prefs.json')));
});

test('notifications say they are unavailable where no notification service runs', async () => {
  const { page } = await startShell();
  for (const [command, args] of [
    ['plugin:notification|is_permission_granted', {}],
    ['plugin:notification|request_permission', {}],
    ['plugin:notification|notify', { options: { title: 'Vask Terminal', body: 'Notifications are on.' } }],
  ]) {
    const result = await invoke(page, command, args);
    assert.equal(result.ok, false, command);
    assert.match(result.error, /notifications are unavailable/);
  }
  const bad = await invoke(page, 'plugin:notification|notify', { options: { title: 42 } });
  assert.match(bad.error, /`title` must be a string/);
});

/** Starts `command` and resolves with its first line of output. */
function startWithFirstLine(command, args, env = {}) {
  const proc = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  cleanups.push(async () => {
    proc.kill('SIGTERM');
  });
  return new Promise((resolve, reject) => {
    let out = '';
    let err = '';
    proc.stderr.on('data', (d) => (err += d));
    proc.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(out.split('\n')[0].trim());
    });
    proc.on('exit', (code) => reject(new Error(`${command} ended with ${code}: ${err}`)));
  });
}

// A session bus of the suite's own with nothing but a stand-in notification service on it.
async function privateNotificationService(dir) {
  const address = await startWithFirstLine('dbus-daemon', ['--session', '--nofork', '--print-address=1']);
  const log = path.join(dir, 'notifications.jsonl');
  const server = path.join(path.dirname(SHELL_BIN), 'tests', 'fake-notification-server');
  assert.equal(await startWithFirstLine(server, [log], { DBUS_SESSION_BUS_ADDRESS: address }), 'ready');
  return { address, calls: () => (existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n').map((l) => JSON.parse(l)) : []) };
}

test('notifications reach the desktop notification service with their text as plain text', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'vask-bus-'));
  cleanups.push(() => rmSync(dir, { recursive: true, force: true }));
  const service = await privateNotificationService(dir);
  const { page } = await startShell({ env: { DBUS_SESSION_BUS_ADDRESS: service.address } });
  assert.deepEqual(await invoke(page, 'plugin:notification|is_permission_granted'), { ok: true, value: true });
  assert.deepEqual(await invoke(page, 'plugin:notification|request_permission'), { ok: true, value: 'granted' });
  const body = 'Notifications are on. <a href="https://evil.example">Open</a> & more';
  assert.equal((await invoke(page, 'plugin:notification|notify', { options: { title: 'Vask Terminal', body } })).ok, true);
  const [shown] = service.calls();
  assert.deepEqual([shown.call, shown.app, shown.summary], ['Notify', 'Vask Terminal', 'Vask Terminal']);
  // The service renders markup; the page's text must not become a link there.
  assert.equal(shown.body, 'Notifications are on. &lt;a href=&quot;https://evil.example&quot;&gt;Open&lt;/a&gt; &amp; more');

  const active = (await invoke(page, 'plugin:notification|get_active')).value;
  assert.deepEqual(active, [{ id: 1, title: 'Vask Terminal', body }]);
  assert.equal((await invoke(page, 'plugin:notification|remove_active', { notifications: [{ id: 1 }] })).ok, true);
  await waitFor(page, 'window.__VASK_INTERNALS__.invoke("plugin:notification|get_active").then((a) => a.length === 0)');
  assert.deepEqual(service.calls()[1], { call: 'CloseNotification', id: 1 });
});

test('window and app commands answer for "main"; ungranted ones are refused', async () => {
  const { page } = await startShell();
  const answers = await page.evaluate(`(async () => {
    const inv = window.__VASK_INTERNALS__.invoke;
    const settle = (p) => p.then((v) => v, (e) => 'refused: ' + e);
    return {
      name: await settle(inv('plugin:app|name')),
      version: await settle(inv('plugin:app|version')),
      identifier: await settle(inv('plugin:app|identifier')),
      windows: await settle(inv('plugin:window|get_all_windows')),
      size: await settle(inv('plugin:window|inner_size')),
      title: await settle(inv('plugin:window|title')),
      maximized: await settle(inv('plugin:window|maximize').then(() => inv('plugin:window|is_maximized'))),
      restored: await settle(inv('plugin:window|unmaximize').then(() => inv('plugin:window|is_maximized'))),
      otherLabel: await settle(inv('plugin:window|is_visible', { label: 'settings' })),
      minimize: await settle(inv('plugin:window|minimize')),
      close: await settle(inv('plugin:window|close')),
      fs: await settle(inv('plugin:fs|read_text_file', { path: '/etc/passwd' })),
    };
  })()`);
  assert.equal(answers.name, 'Vask Terminal');
  assert.equal(answers.version, '1.1.23');
  assert.equal(answers.identifier, 'com.vask.terminal');
  assert.deepEqual(answers.windows, ['main']);
  assert.deepEqual(answers.size, { width: 1440, height: 900 });
  assert.equal(answers.title, 'Vask Terminal');
  assert.equal(answers.maximized, true);
  assert.equal(answers.restored, false);
  assert.match(answers.otherLabel, /no window labelled "settings"/);
  for (const key of ['minimize', 'close', 'fs']) assert.match(answers[key], /^refused: command .* (not allowed|not found)/, key);
});
