// The session in a real browser against the reference server: a session that survives a reload
// (in a page that believes it runs in the desktop shell, with the shell's store and HTTP client
// emulated from the test), sign-out across tabs, the per-account data cleared at sign-out, one
// token refresh for five requests refused at once, and a start-up check that cannot reach the
// server keeping the session.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi as registerAccount, waitForGate } from './flows.mjs';

const ACCOUNT_LOCAL_KEYS = [
  'vask:dockLayout', 'vask:openTabs', 'vask:activeTab', 'vask:chatTabs', 'vask:chatActiveTab',
  'vask:recently-viewed', 'vask:watchlist-groups-v1', 'vask:active-watchlist-id-v1', 'vask:watchlist',
  'vask:itemIdMap', 'vask:watchlistId', 'vask:folders', 'vask:workspaces-v2', 'vask:workspaces-active-v2',
  'vask:dashboard-pins-v1', 'vask:quick-compare-v1', 'vask:bot-portfolio', 'vask:dashboard-layout-v14',
  'vask:dashboard-layout-source',
];

/** Registers a fresh account through the sign-in screen, starting from a first visit. */
function registerThroughUi(page, tag) {
  return registerAccount(page, `session-${tag}`);
}

async function testHook(path, body) {
  const response = await fetch(`${BASE_URL}${path}`, {
    method: body === undefined ? 'DELETE' : 'POST',
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  assert.ok(response.ok, `${path} answered ${response.status}`);
}

/** Signs out through the account menu and its confirmation dialog. */
async function logOutThroughUi(page) {
  await page.getByRole('button', { name: 'Account' }).click();
  await page.getByRole('menuitem', { name: 'Log Out' }).click();
  await page.getByRole('dialog').getByRole('button', { name: 'Log Out' }).click();
}

/** Local-storage keys that name a token or hold one of the given token values. */
async function localStorageTokens(page, tokens = []) {
  return page.evaluate(
    (known) =>
      Object.keys(localStorage).filter((k) => {
        const value = localStorage.getItem(k) ?? '';
        return /token/i.test(k) || known.some((t) => t && value.includes(t));
      }),
    tokens,
  );
}

/**
 * Makes every page of the context look like the desktop shell: the bridge global answers the
 * persistent-store commands from a map kept here (shared by the context's pages, like the shell's
 * one store file) and the HTTP-client commands by fetching from the test process.
 */
async function emulateShell(context) {
  const shell = { values: new Map(), saves: [], commands: [] };
  const requests = new Map();
  const bodies = new Map();
  let nextRid = 1;

  const handle = async (command, args) => {
    switch (command) {
      case 'plugin:store|load':
        return nextRid++;
      case 'plugin:store|get':
        return [shell.values.get(args.key) ?? null, shell.values.has(args.key)];
      case 'plugin:store|set':
        shell.values.set(args.key, args.value);
        return null;
      case 'plugin:store|delete':
        return shell.values.delete(args.key);
      case 'plugin:store|save':
        shell.saves.push(Object.fromEntries(shell.values));
        return null;
      case 'plugin:resources|close':
        return null;
      case 'plugin:http|fetch': {
        const rid = nextRid++;
        requests.set(rid, args.clientConfig);
        return rid;
      }
      case 'plugin:http|fetch_send': {
        const config = requests.get(args.rid);
        requests.delete(args.rid);
        const response = await fetch(config.url, {
          method: config.method,
          headers: config.headers,
          body: config.data ? Buffer.from(config.data) : undefined,
        });
        const rid = nextRid++;
        bodies.set(rid, response.body?.getReader() ?? null);
        return { status: response.status, statusText: response.statusText, headers: [...response.headers], url: response.url, rid };
      }
      case 'plugin:http|fetch_read_body': {
        const reader = bodies.get(args.rid);
        if (!reader) return { chunk: [], done: true };
        const { value, done } = await reader.read();
        if (done) bodies.delete(args.rid);
        return { chunk: value ? Array.from(value) : [], done };
      }
      case 'plugin:http|fetch_cancel':
        requests.delete(args.rid);
        return null;
      case 'plugin:http|fetch_cancel_body':
        await bodies.get(args.rid)?.cancel();
        bodies.delete(args.rid);
        return null;
      default:
        throw new Error(`${command} not allowed`);
    }
  };

  await context.exposeBinding('__e2eShell', async (_source, command, args) => {
    shell.commands.push(command);
    try {
      return { ok: true, value: await handle(command, args ?? {}) };
    } catch (error) {
      return { ok: false, error: String(error?.message ?? error) };
    }
  });
  await context.addInitScript(() => {
    // The shell rejects failed commands with one string; so does this stand-in.
    window.__VASK_INTERNALS__ = {
      invoke: (command, args) => window.__e2eShell(command, args ?? {}).then((r) => (r.ok ? r.value : Promise.reject(r.error))),
    };
  });
  return shell;
}

describe('session', () => {
  const env = useServerAndBrowser();

  it('restores the session after a reload from the shell store, never from local storage', async () => {
    const context = await env.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const shell = await emulateShell(context);
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    try {
      const email = await registerThroughUi(page, 'reload');
      assert.deepEqual([...shell.values.keys()].sort(), ['vask:accessToken', 'vask:refreshToken', 'vask:user']);
      const lastSave = shell.saves.at(-1);
      assert.equal(JSON.parse(lastSave['vask:user']).email, email);
      assert.ok(lastSave['vask:accessToken'] && lastSave['vask:refreshToken'], 'both tokens written in the same save');
      assert.ok(shell.commands.includes('plugin:http|fetch_send'), 'API requests travel through the shell HTTP client');
      const tokens = () => [shell.values.get('vask:accessToken'), shell.values.get('vask:refreshToken')];
      assert.deepEqual(await localStorageTokens(page, tokens()), []);

      lines.length = 0;
      await page.reload();
      await waitForGate(page, 'main-shell');
      assert.match(await page.getByTestId('signed-in-email').textContent(), new RegExp(email.replace(/[.]/g, '\\.')));
      assert.ok(lines.some((l) => l.startsWith('[Auth] initialize:') && l.includes('hasAccessToken: true')), lines.join('\n'));
      assert.deepEqual(await localStorageTokens(page, tokens()), []);
      assert.ok(lines.every((l) => tokens().every((t) => !l.includes(t))), 'tokens never logged');
    } finally {
      await context.close();
    }
  });

  it('keeps the session when the start-up check cannot reach a working server', async () => {
    const context = await env.browser.newContext({ viewport: { width: 1440, height: 900 } });
    await emulateShell(context);
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    try {
      const email = await registerThroughUi(page, 'outage');
      await page.evaluate(() => localStorage.setItem('vask:chatTabs', '[{"id":"local-only"}]'));
      await testHook('/__test/faults', { method: 'GET', path: '/auth/me', status: 503, times: 1 });
      lines.length = 0;
      await page.reload();
      await waitForGate(page, 'main-shell');
      const deadline = Date.now() + 10000;
      while (!lines.some((l) => l.startsWith('[Auth] Network error during getMe')) && Date.now() < deadline) await page.waitForTimeout(100);
      assert.ok(lines.some((l) => l.startsWith('[Auth] Network error during getMe')), lines.join('\n'));
      // Whatever follows the failed check has had time to happen: the page is still signed in.
      await page.waitForTimeout(1000);
      assert.equal(await page.evaluate(() => document.querySelector('[data-gate]')?.getAttribute('data-gate')), 'main-shell');
      assert.match(await page.getByTestId('signed-in-email').textContent({ timeout: 2000 }), new RegExp(email.replace(/[.]/g, '\\.')));
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:chatTabs')), '[{"id":"local-only"}]');
    } finally {
      await testHook('/__test/faults');
      await context.close();
    }
  });

  it('signs out every tab when one tab signs out', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await registerThroughUi(page, 'tabs');
      const second = await context.newPage();
      await second.goto(`${BASE_URL}/`);
      await waitForGate(second, 'main-shell');

      await logOutThroughUi(page);
      await waitForGate(page, 'welcome');
      await waitForGate(second, 'welcome');
      assert.equal(await second.evaluate(() => localStorage.getItem('vask:user')), null);
    } finally {
      await context.close();
    }
  });

  it('clears the per-account data at sign-out and keeps the preferences', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await registerThroughUi(page, 'wipe');
      await page.evaluate((keys) => {
        for (const key of keys) localStorage.setItem(key, '["account data"]');
        localStorage.setItem('vask:locale-override', 'en');
        localStorage.setItem('vask:sidebarWidth', '300');
      }, ACCOUNT_LOCAL_KEYS);
      await logOutThroughUi(page);
      await waitForGate(page, 'welcome');
      const left = await page.evaluate((keys) => keys.filter((k) => localStorage.getItem(k) !== null), ACCOUNT_LOCAL_KEYS);
      assert.deepEqual(left, []);
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:locale-override')), 'en');
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:sidebarWidth')), '300');
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:user')), null);
      assert.deepEqual(await localStorageTokens(page), []);
    } finally {
      await context.close();
    }
  });

  it('refreshes an expired access token once for five requests refused at the same time', async () => {
    const { context, page } = await newPage(env.browser);
    await context.addInitScript(() => localStorage.setItem('vask.debug', '1'));
    try {
      const email = await registerThroughUi(page, 'refresh');
      await page.waitForFunction(() => window.__vaskSessionDebug?.summary().isAuthenticated === true);
      await testHook('/__test/tokens/expire', { email });

      const answers = [];
      page.on('response', (r) => {
        const path = r.url().slice(BASE_URL.length);
        if (path === '/auth/me' || path === '/auth/refresh') answers.push(`${path} ${r.status()}`);
      });
      const users = await page.evaluate(() => Promise.all([1, 2, 3, 4, 5].map(() => window.__vaskSessionDebug.get('/auth/me'))));
      assert.deepEqual(users.map((u) => u.email), Array(5).fill(email));
      assert.equal(answers.filter((a) => a === '/auth/refresh 200').length, 1, answers.join('\n'));
      assert.equal(answers.filter((a) => a.startsWith('/auth/refresh')).length, 1, answers.join('\n'));
      assert.equal(answers.filter((a) => a === '/auth/me 200').length, 5, answers.join('\n'));
      const summary = await page.evaluate(() => window.__vaskSessionDebug.summary());
      assert.deepEqual({ ...summary, userId: typeof summary.userId }, { isAuthenticated: true, isInitialized: true, hasTokens: true, userId: 'string' });
    } finally {
      await context.close();
    }
  });
  it('keeps both tabs signed in when they refresh the same expired token at once', async () => {
    const { context, page } = await newPage(env.browser);
    await context.addInitScript(() => localStorage.setItem('vask.debug', '1'));
    try {
      const email = await registerThroughUi(page, 'race');
      const second = await context.newPage();
      await second.goto(`${BASE_URL}/`);
      await waitForGate(second, 'main-shell');
      for (const tab of [page, second]) await tab.waitForFunction(() => window.__vaskSessionDebug?.summary().isAuthenticated === true);
      await testHook('/__test/tokens/expire', { email });
      // One tab's refresh is held back, so the other rotates the token first and the held one
      // presents a token that was rotated a moment ago.
      await testHook('/__test/faults', { path: '/auth/refresh', delayMs: 400, times: 1 });

      const answers = [];
      for (const tab of [page, second]) {
        tab.on('response', (r) => {
          const path = r.url().slice(BASE_URL.length);
          if (path === '/auth/refresh' || path === '/auth/logout') answers.push(`${path} ${r.status()}`);
        });
      }
      const users = await Promise.all(
        [page, second].map((tab) => tab.evaluate(() => window.__vaskSessionDebug.get('/auth/me'))),
      );
      assert.deepEqual(users.map((u) => u.email), [email, email]);
      assert.deepEqual(answers.filter((a) => !a.endsWith(' 200')), [], answers.join('\n'));
      assert.equal(answers.filter((a) => a.startsWith('/auth/logout')).length, 0, answers.join('\n'));
      // A moment later both tabs are still signed in, on one pair of tokens.
      await page.waitForTimeout(500);
      for (const tab of [page, second]) {
        assert.equal(await tab.evaluate(() => window.__vaskSessionDebug.summary().isAuthenticated), true);
      }
      await testHook('/__test/faults');
    } finally {
      await context.close();
    }
  });
});
