// The web sign-in sheet ("web-auth") in the real shell: a window-modal dialog over "main" with its
// own persistent browser profile. It ends when its page navigates to the callback scheme — by a
// click, a form post, a script or a server redirect — and hands that URL back unchanged; closing
// it rejects with "user_cancelled". The callback URL is never given to the desktop's URL opener:
// a recording `xdg-open` first on PATH would notice.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchShell, connect, waitFor, waitForTarget } from './harness.mjs';

const NO_BUS = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/vask-test-bus' };
const PAGE_READY = "location.protocol === 'vaskapp:' && document.readyState === 'complete' && !!window.__VASK_INTERNALS__";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Percent-encoded JSON, a literal plus, encoded space and plus, an encoded brace: all must survive.
const TRICKY_QUERY =
  'accessToken=a.b-c_d&user=%7B%22id%22%3A%22u1%22%2C%22name%22%3A%22Ada%20Lovelace%22%7D&plus=a+b&sp=x%20y&p2=1%2B1&brace=%7B';
const CALLBACK = `vask://auth-callback?${TRICKY_QUERY}`;

const cleanups = [];
after(async () => {
  for (const fn of cleanups.reverse()) await fn();
});

// --- the identity provider stand-in --------------------------------------------------------
let idp;
let idpOrigin;
const page = (body) => `<!doctype html><html><head><title>Provider</title><style>
  body { font: 16px sans-serif; margin: 40px; } a, button { display: inline-block; margin: 12px 0; font-size: 18px; }
</style></head><body><h1>Sign in at the provider</h1>${body}</body></html>`;

function startIdp() {
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const html = (text, headers = {}) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', ...headers });
      res.end(text);
    };
    const redirect = (status, location) => {
      res.writeHead(status, { Location: location, 'Cache-Control': 'no-store' });
      res.end();
    };
    switch (url.pathname) {
      case '/login':
        return html(page(`<p>Choose how to continue.</p>
          <a id="link" href="/finish">Continue with a link</a>
          <form id="form" method="post" action="/post"><input type="hidden" name="x" value="1"><button id="post">Continue with a form</button></form>`));
      case '/finish':
        return redirect(302, CALLBACK);
      case '/post':
        req.resume();
        return req.on('end', () => redirect(303, CALLBACK));
      case '/cookie': {
        const sid = /(?:^|;\s*)sid=([\w-]+)/.exec(req.headers.cookie || '')?.[1];
        if (sid) return redirect(302, `vask://auth-callback?remembered=${sid}`);
        const fresh = `s-${Date.now().toString(36)}`;
        return html(page(`<a id="link" href="/cookie">Stay signed in</a>`), {
          'Set-Cookie': `sid=${fresh}; Max-Age=3600; Path=/; HttpOnly`,
        });
      }
      default:
        res.writeHead(404);
        res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A desktop URL opener that only writes down what it was asked to open.
const binDir = mkdtempSync(path.join(tmpdir(), 'vask-websheet-bin-'));
const openerLog = path.join(binDir, 'opened.log');
writeFileSync(path.join(binDir, 'xdg-open'), `#!/bin/sh\necho "$@" >> "${openerLog}"\n`);
chmodSync(path.join(binDir, 'xdg-open'), 0o755);
const SHELL_ENV = { ...NO_BUS, PATH: `${binDir}:${process.env.PATH}`, BROWSER: path.join(binDir, 'xdg-open') };

before(async () => {
  idp = await startIdp();
  idpOrigin = `http://127.0.0.1:${idp.address().port}`;
  cleanups.push(() => new Promise((r) => idp.close(r)));
  cleanups.push(() => rmSync(binDir, { recursive: true, force: true }));
});

async function startShell(options = {}) {
  const shell = await launchShell({ ...options, env: { ...SHELL_ENV, ...options.env } });
  const main = await connect(shell.target);
  await waitFor(main, PAGE_READY, 20000);
  const stop = async () => {
    main.close();
    await shell.stop();
  };
  cleanups.push(stop);
  return { shell, main, stop };
}

/** Calls a command from the page; resolves { ok, value } or { ok: false, error }. */
function invoke(main, command, args = {}) {
  return main.evaluate(
    `window.__VASK_INTERNALS__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})
       .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }))`,
  );
}

/** Starts the sheet without waiting for it; the page keeps the outcome in window.__sheet. */
async function startSheet(main, authUrl, callbackScheme = 'vask') {
  await main.evaluate(`window.__sheet = undefined;
    window.__VASK_INTERNALS__.invoke('plugin:web-auth|start', ${JSON.stringify({ authUrl, callbackScheme })})
      .then((value) => { window.__sheet = { ok: true, value }; }, (error) => { window.__sheet = { ok: false, error: String(error) }; });
    true`);
}

async function sheetOutcome(main) {
  return waitFor(main, 'window.__sheet', 20000);
}

async function sheetPage(shell, pathname) {
  const target = await waitForTarget(shell.port, (t) => t.type === 'page' && t.url.startsWith(`${idpOrigin}${pathname}`), 20000, shell.proc);
  const session = await connect(target);
  // The target is listed before its first document has loaded.
  await waitFor(session, `location.href.startsWith(${JSON.stringify(idpOrigin + pathname)}) && document.readyState === 'complete'`, 20000);
  return session;
}

/** A real mouse click in the sheet's page, at the middle of the element. */
async function click(session, selector) {
  const box = await session.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await session.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
  }
}

let shared;
async function sharedShell() {
  shared ??= await startShell();
  return shared;
}

test('the sheet sits over the main window, shows whom the user is talking to, and a link that redirects ends it', async () => {
  const { shell, main } = await sharedShell();
  await startSheet(main, `${idpOrigin}/login?client_id=demo`);
  const session = await sheetPage(shell, '/login');
  const info = await waitFor(main, `window.__VASK_INTERNALS__.invoke('plugin:__test|auth_sheet').then((i) => i.open && i.host && i)`);
  assert.equal(info.anchor, 'main');
  assert.equal(info.windowModal, true);
  assert.equal(info.title, 'Sign in');
  assert.deepEqual([info.width, info.height], [520, 700]);
  assert.ok(Math.abs(info.offsetFromAnchorCentre[0]) <= 2 && Math.abs(info.offsetFromAnchorCentre[1]) <= 2, JSON.stringify(info));
  assert.equal(info.host, `127.0.0.1:${idp.address().port}`);
  assert.equal(info.hostReadOnly, true);
  assert.equal(info.security, 'Not secure · http');
  if (process.env.VASK_SCREENSHOT_DIR) {
    await invoke(main, 'plugin:__test|grab_screen', { path: path.join(process.env.VASK_SCREENSHOT_DIR, 'websheet.png') });
  }

  await click(session, '#link');
  session.close();
  assert.deepEqual(await sheetOutcome(main), { ok: true, value: { url: CALLBACK } });
  await waitFor(main, `window.__VASK_INTERNALS__.invoke('plugin:__test|auth_sheet').then((i) => !i.open)`);
  assert.match(shell.stderr(), /\[WebAuth\] anchor visible=1 key=\d windows=\d+/);
  assert.match(shell.stderr(), /\[WebAuth\] starting ASWebAuthenticationSession \(scheme=vask\)/);
  assert.match(shell.stderr(), /\[WebAuth\] start returned 1/);
  assert.equal(existsSync(openerLog), false, 'the desktop opener was never asked');
});

test('a form post answered with 303 and script navigations end it with the URL byte for byte', async () => {
  const { shell, main } = await sharedShell();
  const ways = [
    ['form post, 303', (s) => click(s, '#post')],
    ['script to a redirecting page', (s) => s.evaluate(`location.assign('/finish'); true`)],
    ['script straight to the callback', (s) => s.evaluate(`location.href = ${JSON.stringify(CALLBACK)}; true`)],
  ];
  for (const [name, navigate] of ways) {
    await startSheet(main, `${idpOrigin}/login?way=${encodeURIComponent(name)}`);
    const session = await sheetPage(shell, '/login');
    await navigate(session).catch(() => {}); // the page may be gone before the evaluation answers
    session.close();
    assert.deepEqual(await sheetOutcome(main), { ok: true, value: { url: CALLBACK } }, name);
    await waitFor(main, `window.__VASK_INTERNALS__.invoke('plugin:__test|auth_sheet').then((i) => !i.open)`);
  }
  assert.equal(existsSync(openerLog), false, 'the desktop opener was never asked');
});

test('closing the sheet rejects with user_cancelled', async () => {
  const { shell, main } = await sharedShell();
  await startSheet(main, `${idpOrigin}/login?close=1`);
  (await sheetPage(shell, '/login')).close();
  assert.deepEqual((await invoke(main, 'plugin:__test|close_auth_sheet')).value, true);
  const outcome = await sheetOutcome(main);
  assert.equal(outcome.ok, false);
  assert.equal(outcome.error, 'user_cancelled: User cancelled');
});

test('only http and https pages open; nothing is shown for anything else', async () => {
  const { main } = await sharedShell();
  for (const authUrl of ['file:///etc/passwd', 'javascript:alert(1)', 'data:text/html,hi', 'vaskapp://localhost/index.html', 'nonsense']) {
    assert.deepEqual(await invoke(main, 'plugin:web-auth|start', { authUrl, callbackScheme: 'vask' }),
      { ok: false, error: 'invalid_url: Invalid auth URL' }, authUrl);
  }
  assert.deepEqual((await invoke(main, 'plugin:__test|auth_sheet')).value, { open: false });
});

test('support answers: the web sheet yes, the Apple ID sheet no', async () => {
  const { main } = await sharedShell();
  assert.deepEqual(await invoke(main, 'plugin:web-auth|is_supported'), { ok: true, value: { supported: true } });
  assert.deepEqual(await invoke(main, 'plugin:apple-signin|is_supported'), { ok: true, value: { supported: false } });
  assert.deepEqual(await invoke(main, 'plugin:apple-signin|sign_in', { nonce: 'n-1' }),
    { ok: false, error: 'unsupported_platform: Apple ID sign-in is not available on this platform' });
});

test('with no window on screen the call fails at once with no_anchor', async () => {
  const { shell, main } = await sharedShell();
  assert.ok((await invoke(main, 'plugin:__test|hide_windows')).value >= 1);
  try {
    assert.deepEqual(await invoke(main, 'plugin:web-auth|start', { authUrl: `${idpOrigin}/login`, callbackScheme: 'vask' }),
      { ok: false, error: 'no_anchor: No window to present auth sheet' });
    assert.match(shell.stderr(), /\[WebAuth\] no_anchor windows=\d+/);
  } finally {
    await invoke(main, 'plugin:window|show');
  }
});

test('the sheet keeps its cookies across a restart of the shell', async () => {
  const first = await startShell();
  const dataDir = first.shell.dataDir;
  await startSheet(first.main, `${idpOrigin}/cookie`);
  const session = await sheetPage(first.shell, '/cookie');
  await click(session, '#link');
  session.close();
  const signedIn = await sheetOutcome(first.main);
  const sid = /remembered=([\w-]+)/.exec(signedIn.value?.url ?? '')?.[1];
  assert.ok(sid, JSON.stringify(signedIn));
  assert.ok(existsSync(path.join(dataDir, 'com.vask.terminal', 'web-auth')), 'the profile lives in the data folder');

  // Quit cleanly (the cookie store is written out), then start again in the same data folder.
  first.main.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'quit' })`).catch(() => {});
  assert.equal((await first.shell.exit).code, 0);
  const second = await startShell({ dataDir });
  cleanups.push(() => rmSync(dataDir, { recursive: true, force: true }));
  await startSheet(second.main, `${idpOrigin}/cookie`);
  assert.deepEqual(await sheetOutcome(second.main), { ok: true, value: { url: `vask://auth-callback?remembered=${sid}` } });
  await second.stop();
  assert.equal(existsSync(openerLog) ? readFileSync(openerLog, 'utf8') : '', '');
});

test('quitting with the sheet open ends the process cleanly', async () => {
  const { shell, main } = await startShell();
  await startSheet(main, `${idpOrigin}/login?quit=1`);
  (await sheetPage(shell, '/login')).close();
  main.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'quit' })`).catch(() => {});
  // The thread waiting for the sheet is released (the sheet counts as cancelled), so nothing hangs.
  const result = await Promise.race([shell.exit, sleep(20000).then(() => ({ timedOut: true }))]);
  assert.deepEqual(result, { code: 0, signal: null }, shell.stderr().slice(-2000));
  assert.doesNotMatch(shell.stderr(), /Release of profile requested but WebEnginePage still not deleted/);
});
