// Account management in a real browser against the reference server: the add-email banner (an
// address another account owns, then a free one), account deletion removing every row the account
// owned and signing out a second window, and the stand-alone deletion page signed out and signed
// in. Accounts come from the server's session hook and reach the page through the session channel.
// With VASK_SCREENSHOTS=<folder> the screens are also saved there.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { uniqueEmail, waitForGate } from './flows.mjs';

const SHOTS = process.env.VASK_SCREENSHOTS || null;

async function screenshot(page, name) {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, `${name}.png`) });
}

async function postJson(route, body) {
  const response = await fetch(`${BASE_URL}${route}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  assert.ok(response.ok, `${route} answered ${response.status}`);
  return response.json();
}

/** A signed-in session of an account of the given kind, from the server's test hook. */
function sessionFor(body) {
  return postJson('/__test/sessions', body);
}

async function userRows(email) {
  const response = await fetch(`${BASE_URL}/__test/user-rows?email=${encodeURIComponent(email)}`);
  assert.ok(response.ok, `user-rows answered ${response.status}`);
  return response.json();
}

async function profile(accessToken) {
  const response = await fetch(`${BASE_URL}/auth/me`, { headers: { authorization: `Bearer ${accessToken}` } });
  assert.equal(response.status, 200);
  return response.json();
}

/** Hands a session to every window of the page's origin, as a sign-in in another window would. */
async function handSession(page, session) {
  await page.evaluate(({ accessToken, refreshToken, user }) => {
    const channel = new BroadcastChannel('vask:auth-session');
    channel.postMessage({ type: 'session-updated', accessToken, refreshToken, user });
    channel.close();
  }, session);
}

/** A context whose pages have seen the tour, so a signed-out page shows the welcome screen. */
async function returningVisitor(browser) {
  const { context, page } = await newPage(browser);
  await context.addInitScript(() => localStorage.setItem('vask-v3-tour-completed', '1'));
  return { context, page };
}

async function openSignedIn(page, session) {
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'welcome');
  await handSession(page, session);
  await waitForGate(page, 'main-shell');
}

describe('account management', () => {
  const env = useServerAndBrowser();

  it('asks a placeholder account for an e-mail, refuses one another account owns and saves a free one', async () => {
    const hidden = await sessionFor({ placeholderEmail: true, name: 'Hidden Mail' });
    assert.match(hidden.user.email, /@privaterelay\.invalid$/i);
    const owner = await sessionFor({ email: uniqueEmail('owner') });
    const { context, page } = await returningVisitor(env.browser);
    try {
      await openSignedIn(page, hidden);
      const banner = page.getByTestId('add-email-banner');
      await banner.waitFor();
      await screenshot(page, 'add-email-banner');

      await banner.getByLabel('Email address').fill(owner.user.email);
      await banner.getByRole('button', { name: 'Save' }).click();
      await banner.getByText('That email already has an account. Sign in with it, then link Apple in Settings.').waitFor();
      await screenshot(page, 'add-email-banner-taken');
      assert.match((await profile(hidden.accessToken)).email, /@privaterelay\.invalid$/i);

      const fresh = uniqueEmail('recovered');
      await banner.getByLabel('Email address').fill(fresh);
      await banner.getByRole('button', { name: 'Save' }).click();
      await banner.getByText('Check your inbox to confirm your email.').waitFor();
      assert.equal((await profile(hidden.accessToken)).email, fresh);
      assert.equal(await page.getByTestId('signed-in-email').textContent(), fresh);
      assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('vask:user'))).email, fresh);

      await banner.getByRole('button', { name: 'Close' }).click();
      await banner.waitFor({ state: 'detached' });
    } finally {
      await context.close();
    }
  });

  it('shows no banner to an account with a real address', async () => {
    const session = await sessionFor({ email: uniqueEmail('plain') });
    const { context, page } = await returningVisitor(env.browser);
    try {
      await openSignedIn(page, session);
      await page.getByTestId('signed-in-email').waitFor();
      assert.equal(await page.getByTestId('add-email-banner').count(), 0);
    } finally {
      await context.close();
    }
  });

  it('deletes the account from the account menu, removing every row and signing out the other window', async () => {
    const email = uniqueEmail('delete');
    const session = await sessionFor({ email, name: 'Short Lived' });
    await fetch(`${BASE_URL}/users/me/device-tokens`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: `Bearer ${session.accessToken}` },
      body: JSON.stringify({ token: 'push-token-e2e', platform: 'desktop_web' }),
    });
    const before = await userRows(email);
    assert.equal(before.userId, session.user.id);
    assert.ok(Object.values(before.rows).filter((n) => n > 0).length >= 2, `rows before: ${JSON.stringify(before.rows)}`);

    const { context, page } = await returningVisitor(env.browser);
    try {
      await openSignedIn(page, session);
      const second = await context.newPage();
      second.consoleLines = [];
      second.on('console', (msg) => second.consoleLines.push(msg.text()));
      await second.goto(`${BASE_URL}/`);
      await waitForGate(second, 'main-shell');

      await page.getByRole('button', { name: 'Account' }).click();
      await page.getByRole('menuitem', { name: 'Delete Account' }).click();
      const dialog = page.getByRole('dialog');
      await dialog.getByText('This action cannot be undone.').waitFor();
      await screenshot(page, 'delete-account-dialog');
      await dialog.getByRole('button', { name: 'Delete My Account' }).click();

      await waitForGate(page, 'welcome');
      await waitForGate(second, 'welcome');
      const afterRows = await userRows(email);
      assert.equal(afterRows.userId, null);
      assert.deepEqual(Object.entries(afterRows.rows).filter(([, n]) => n !== 0), []);
      const refused = await fetch(`${BASE_URL}/auth/me`, { headers: { authorization: `Bearer ${session.accessToken}` } });
      assert.equal(refused.status, 401);
    } finally {
      await context.close();
    }
  });

  it('keeps the session when the server refuses the deletion', async () => {
    const email = uniqueEmail('kept');
    const session = await sessionFor({ email });
    const { context, page } = await returningVisitor(env.browser);
    try {
      await openSignedIn(page, session);
      await postJson('/__test/faults', { path: '/users/me', method: 'DELETE', status: 500, message: 'Database offline', times: 1 });
      await page.getByRole('button', { name: 'Account' }).click();
      await page.getByRole('menuitem', { name: 'Delete Account' }).click();
      const dialog = page.getByRole('dialog');
      await dialog.getByRole('button', { name: 'Delete My Account' }).click();
      await dialog.getByRole('alert').getByText('Failed to delete account').waitFor();
      await dialog.getByRole('button', { name: 'Cancel' }).click();
      assert.equal(await page.getByTestId('signed-in-email').textContent(), email);
      assert.equal((await userRows(email)).userId, session.user.id);
    } finally {
      await context.close();
    }
  });

  it('asks before logging out', async () => {
    const session = await sessionFor({ email: uniqueEmail('logout') });
    const { context, page } = await returningVisitor(env.browser);
    try {
      await openSignedIn(page, session);
      await page.getByRole('button', { name: 'Account' }).click();
      await screenshot(page, 'account-menu');
      await page.getByRole('menuitem', { name: 'Log Out' }).click();
      const dialog = page.getByRole('dialog');
      await dialog.getByText("Are you sure you want to log out? You'll need to sign in again to access your account.").waitFor();
      await screenshot(page, 'log-out-dialog');
      await dialog.getByRole('button', { name: 'Log Out' }).click();
      await waitForGate(page, 'welcome');
    } finally {
      await context.close();
    }
  });

  it('the stand-alone page opened while signed in shows the account and never the sign-in button', async () => {
    const email = uniqueEmail('standalone');
    const session = await sessionFor({ email });
    const { context, page } = await returningVisitor(env.browser);
    try {
      await openSignedIn(page, session);
      const deletion = await context.newPage();
      // Flags the sign-in button if it ever appears, even for a moment.
      await deletion.addInitScript(() => {
        window.__sawSignInButton = false;
        new MutationObserver(() => {
          if (document.body?.textContent?.includes('Sign in to delete your account')) window.__sawSignInButton = true;
        }).observe(document, { childList: true, subtree: true, characterData: true });
      });
      await deletion.goto(`${BASE_URL}/delete-account`);
      await deletion.getByText('Signed in as').waitFor();
      assert.equal(await deletion.getByTestId('deletion-signed-in-as').textContent(), email);
      assert.equal(await deletion.title(), 'Delete your Vask Terminal account');
      assert.equal(await deletion.evaluate(() => window.__sawSignInButton), false);
      await screenshot(deletion, 'deletion-page-signed-in');

      await deletion.getByRole('button', { name: 'Delete my account' }).click();
      const remove = deletion.getByRole('button', { name: 'Permanently delete' });
      assert.equal(await remove.isDisabled(), true);
      await deletion.getByLabel('I understand this permanently deletes my account').check();
      await screenshot(deletion, 'deletion-page-confirm');
      await remove.click();
      await deletion.getByText('Your account has been deleted').waitFor();
      await screenshot(deletion, 'deletion-page-done');
      assert.equal((await userRows(email)).userId, null);
      await waitForGate(page, 'welcome');
    } finally {
      await context.close();
    }
  });

  it('the stand-alone page signed out offers sign-in and closes the sign-in dialog once signed in', async () => {
    const session = await sessionFor({ email: uniqueEmail('late') });
    const { context, page } = await newPage(env.browser);
    try {
      await page.goto(`${BASE_URL}/delete-account`);
      await page.getByRole('button', { name: 'Sign in to delete your account' }).waitFor();
      const mail = await page.getByRole('link', { name: 'Email a deletion request' }).getAttribute('href');
      assert.match(mail, /^mailto:[^?]+@[^?]+\?subject=/);
      await screenshot(page, 'deletion-page-signed-out');

      await page.evaluate(() => {
        window.__modalEvents = [];
        for (const type of ['open-auth-modal', 'close-auth-modal']) {
          window.addEventListener(type, (e) => window.__modalEvents.push({ type, detail: e.detail ?? null }));
        }
      });
      await page.getByRole('button', { name: 'Sign in to delete your account' }).click();
      await handSession(page, session);
      await page.getByText('Signed in as').waitFor();
      const events = await page.evaluate(() => window.__modalEvents);
      assert.deepEqual(events[0], { type: 'open-auth-modal', detail: { mode: 'login' } });
      assert.ok(events.some((e) => e.type === 'close-auth-modal'), JSON.stringify(events));

      await page.getByRole('button', { name: 'de', exact: true }).click();
      await page.getByRole('heading', { name: 'Dein Vask Terminal-Konto löschen' }).waitFor();
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:locale-override')), 'de');
    } finally {
      await context.close();
    }
  });
});
