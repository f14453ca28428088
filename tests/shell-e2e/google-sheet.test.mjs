// Google through the sheet, the way a first-time user does it in the real shell: the tour's "Skip",
// the sign-in screen, "Continue with Google", the sign-in sheet over the main window with the
// reference server's development identity provider, one identity picked — and the window is in the
// main shell with an account the server knows. Closing the sheet instead leaves the sign-in screen
// as it was. The desktop's URL opener is a recorder: the sheet never falls back to a browser here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer } from '../e2e/harness.mjs';
import { launchShell, connect, waitFor, waitForTarget, decodePng } from './harness.mjs';

const NO_BUS = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/vask-test-bus' };
const PAGE_READY = "location.protocol === 'vaskapp:' && document.readyState === 'complete' && !!window.__VASK_INTERNALS__";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const binDir = mkdtempSync(path.join(tmpdir(), 'vask-google-sheet-bin-'));
const openerLog = path.join(binDir, 'opened.log');
writeFileSync(path.join(binDir, 'xdg-open'), `#!/bin/sh\necho "$@" >> "${openerLog}"\n`);
chmodSync(path.join(binDir, 'xdg-open'), 0o755);
const SHELL_ENV = { ...NO_BUS, PATH: `${binDir}:${process.env.PATH}`, BROWSER: path.join(binDir, 'xdg-open') };

const shotDir = process.env.VASK_SCREENSHOT_DIR || mkdtempSync(path.join(tmpdir(), 'vask-google-sheet-shots-'));

let server;
const cleanups = [];
before(async () => {
  server = await startServer();
});
after(async () => {
  for (const fn of cleanups.reverse()) await fn();
  await server?.stop();
  rmSync(binDir, { recursive: true, force: true });
  if (!process.env.VASK_SCREENSHOT_DIR) rmSync(shotDir, { recursive: true, force: true });
});

/** A shell with a fresh data folder, its main page connected and loaded. */
async function startShell() {
  const shell = await launchShell({ env: SHELL_ENV });
  const main = await connect(shell.target);
  cleanups.push(async () => {
    main.close();
    await shell.stop();
  });
  await waitFor(main, PAGE_READY, 20000);
  return { shell, main };
}

function invoke(main, command, args = {}) {
  return main.evaluate(`window.__VASK_INTERNALS__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})`);
}

async function waitForGate(main, gate) {
  try {
    await waitFor(main, `document.querySelector('[data-gate]')?.dataset.gate === ${JSON.stringify(gate)}`, 20000);
  } catch (err) {
    const shown = await main.evaluate(`document.querySelector('[data-gate]')?.dataset.gate ?? 'none'`).catch(() => '?');
    throw new Error(`gate ${gate} not reached (showing ${shown})`, { cause: err });
  }
}

/** A real mouse click at the middle of the first element the expression finds. */
async function click(session, elementExpression) {
  const box = await waitFor(session, `(() => { const el = ${elementExpression};
    if (!el || el.disabled) return null;
    el.scrollIntoView({ block: 'center' });
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`, 20000);
  for (const type of ['mousePressed', 'mouseReleased']) {
    // The page may navigate away (or the sheet close) before the release is acknowledged.
    await session.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 }).catch(() => {});
  }
}

const buttonNamed = (name) =>
  `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(name)})`;

/**
 * First run up to the sign-in screen: the tour is skipped, which asks for the screen in register
 * mode. From then on every error note the screen shows is written down in window.__authErrors.
 */
async function reachSignInScreen(main) {
  await waitForGate(main, 'tour');
  await click(main, buttonNamed('Skip'));
  await waitForGate(main, 'auth');
  await waitFor(main, `document.querySelector('[data-testid="screen-auth"]')?.dataset.mode === 'register'`);
  await main.evaluate(`window.__authErrors = [];
    const note = () => { const el = document.querySelector('[data-testid="auth-error"]'); if (el) window.__authErrors.push(el.textContent); };
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });
    note(); true`);
}

/** Presses "Continue with Google" and connects to the sheet's page once the consent page is up. */
async function openGoogleSheet(shell, main) {
  await waitFor(main, `(() => { const b = document.querySelector('[data-testid="provider-google"]');
    return b && !b.disabled && b.textContent.trim() === 'Continue with Google'; })()`);
  await click(main, `document.querySelector('[data-testid="provider-google"]')`);
  const target = await waitForTarget(shell.port, (t) => t.type === 'page' && t.url.startsWith(`${server.url}/dev-idp/google/`), 20000, shell.proc);
  const sheet = await connect(target);
  await waitFor(sheet, `document.readyState === 'complete' && document.querySelectorAll('[data-testid="idp-identity"]').length === 3`, 20000);
  const info = await waitFor(main, `window.__VASK_INTERNALS__.invoke('plugin:__test|auth_sheet').then((i) => i.open && i.host && i)`);
  return { sheet, info };
}

async function grabScreen(main, name) {
  const file = path.join(shotDir, name);
  await sleep(800); // a page's first frame is painted a little after its load event
  await invoke(main, 'plugin:__test|grab_screen', { path: file });
  const png = decodePng(readFileSync(file));
  assert.ok(png.width >= 520 && png.height >= 700, `${name}: ${png.width}x${png.height}`);
  return file;
}

/**
 * What the shell's session store holds for the page (the file the page reads at start-up), and the
 * user record the page mirrors to local storage for display. The store answers a get with
 * [value, exists].
 */
async function storedSession(main) {
  return main.evaluate(`(async () => {
    const inv = window.__VASK_INTERNALS__.invoke;
    const rid = await inv('plugin:store|load', { path: 'session.json', options: { autoSave: false } });
    const get = async (key) => { const [value, exists] = await inv('plugin:store|get', { rid, key }); return exists ? value : null; };
    return { accessToken: await get('vask:accessToken'), user: await get('vask:user'), shownUser: localStorage.getItem('vask:user') };
  })()`);
}

async function userRows(email) {
  const res = await fetch(`${server.url}/__test/user-rows?email=${encodeURIComponent(email)}`);
  assert.equal(res.status, 200);
  return res.json();
}

test('Google through the sheet: picking Ada Lovelace signs a first-time user in and opens the main shell', async () => {
  const { shell, main } = await startShell();
  assert.equal((await userRows('ada@example.com')).userId, null, 'no account before the sign-in');
  await reachSignInScreen(main);

  const { sheet, info } = await openGoogleSheet(shell, main);
  assert.equal(await sheet.evaluate(`document.querySelector('h1')?.textContent`), 'Sign in with Google');
  assert.equal(info.anchor, 'main');
  assert.equal(info.windowModal, true);
  assert.equal(info.host, new URL(server.url).host);
  // While the sheet is up the sign-in screen stays behind it, waiting, with no error.
  assert.equal(await main.evaluate(`document.querySelector('[data-gate]').dataset.gate`), 'auth');
  await grabScreen(main, 'google-sheet-consent.png');

  const names = await sheet.evaluate(`[...document.querySelectorAll('[data-testid="idp-identity"]')].map((b) => b.textContent)`);
  assert.ok(names.some((n) => n.includes('Ada Lovelace')), JSON.stringify(names));
  await click(sheet, `[...document.querySelectorAll('[data-testid="idp-identity"]')].find((b) => b.textContent.includes('Ada Lovelace'))`);
  sheet.close();

  await waitFor(main, `window.__VASK_INTERNALS__.invoke('plugin:__test|auth_sheet').then((i) => !i.open)`, 20000);
  // A first run goes through the desk picker when the gate asks for it, the way a user would.
  await waitFor(main, `['template-pick', 'main-shell'].includes(document.querySelector('[data-gate]')?.dataset.gate)`, 20000);
  if (await main.evaluate(`document.querySelector('[data-gate]').dataset.gate === 'template-pick'`)) {
    await click(main, `document.querySelector('[data-testid="screen-template-pick"] button')`);
  }
  await waitForGate(main, 'main-shell');
  // The main shell names whom it is signed in as.
  await waitFor(main, `document.querySelector('[data-gate="main-shell"]').innerText.includes('ada@example.com')`, 20000);
  await grabScreen(main, 'google-sheet-signed-in.png');

  assert.deepEqual(await main.evaluate('window.__authErrors'), [], 'the sign-in screen showed no error');

  // The page's own session: the user is Ada, and the server answers for her with that token.
  const stored = await storedSession(main);
  const user = JSON.parse(stored.user);
  assert.equal(user.email, 'ada@example.com');
  assert.equal(JSON.parse(stored.shownUser).email, 'ada@example.com');
  assert.equal(typeof stored.accessToken, 'string');
  const me = await fetch(`${server.url}/auth/me`, { headers: { Authorization: `Bearer ${stored.accessToken}` } });
  assert.equal(me.status, 200);
  const account = await me.json();
  assert.equal(account.email, 'ada@example.com');
  assert.equal(account.id, user.id);

  const rows = await userRows('ada@example.com');
  assert.equal(rows.userId, account.id);
  assert.equal(rows.rows.users, 1);
  assert.equal(existsSync(openerLog), false, 'the desktop opener was never asked');
});

test('closing the Google sheet leaves the sign-in screen as it was: both buttons usable, no error', async () => {
  const { shell, main } = await startShell();
  await reachSignInScreen(main);
  const accountsBefore = (await userRows('ada@example.com')).rows.users;

  const { sheet } = await openGoogleSheet(shell, main);
  // Meanwhile the Apple button waits for the Google attempt.
  assert.equal(await main.evaluate(`document.querySelector('[data-testid="provider-apple"]').disabled`), true);
  sheet.close();
  assert.equal(await invoke(main, 'plugin:__test|close_auth_sheet'), true);
  await waitFor(main, `window.__VASK_INTERNALS__.invoke('plugin:__test|auth_sheet').then((i) => !i.open)`, 20000);

  const buttons = await waitFor(main, `(() => {
    const bs = [...document.querySelectorAll('[data-testid="provider-buttons"] button')];
    const idle = bs.length === 2 && bs.every((b) => !b.disabled && b.dataset.phase === 'idle');
    return idle && bs.map((b) => b.textContent.trim());
  })()`, 20000);
  assert.deepEqual(buttons, ['Continue with Apple', 'Continue with Google']);
  // Still the sign-in screen, still in register mode, and it stays so (no late error or switch).
  await sleep(1500);
  assert.equal(await main.evaluate(`document.querySelector('[data-gate]').dataset.gate`), 'auth');
  assert.equal(await main.evaluate(`document.querySelector('[data-testid="screen-auth"]').dataset.mode`), 'register');
  assert.equal(await main.evaluate(`document.querySelector('[data-testid="auth-error"]')`), null);
  assert.deepEqual(await main.evaluate('window.__authErrors'), [], 'the sign-in screen showed no error');
  assert.equal((await userRows('ada@example.com')).rows.users, accountsBefore, 'no account was made');
  assert.equal(existsSync(openerLog), false, 'the desktop opener was never asked');
});
