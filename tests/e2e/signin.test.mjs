// Sign-in in a real browser against the reference server: registration and sign-in with e-mail,
// the password reset, Google through the server's development identity provider (consent in a
// new tab, the page completing by its poll), a provider refusal, and the spacing of the manual
// completion's polls.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { openEmailForm, submitRegistration, TEST_PASSWORD, uniqueEmail, waitForGate } from './flows.mjs';

const MANUAL_GAPS = [900, 1440, 2304, 3686, 5898, 9437, 15099];

async function registerByApi(email) {
  const response = await fetch(`${BASE_URL}/auth/register`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email, password: TEST_PASSWORD }),
  });
  assert.equal(response.status < 300, true, `register answered ${response.status}`);
}

/** Opens the sign-in screen from the welcome screen (tour already done). */
async function openSignIn(page, mode) {
  await page.addInitScript(() => localStorage.setItem('vask-v3-tour-completed', '1'));
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'welcome');
  await page.getByRole('button', { name: mode === 'login' ? 'Sign in' : 'Get started', exact: true }).click();
  await waitForGate(page, 'auth');
}

async function signedInEmail(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('vask:user') ?? 'null')?.email ?? null);
}

/** Presses the Google button and returns the consent page the system browser (a new tab) shows. */
async function startGoogle(page) {
  const consent = page.context().waitForEvent('page');
  await page.getByTestId('provider-google').click();
  const tab = await consent;
  await tab.waitForLoadState('domcontentloaded');
  return tab;
}

describe('sign-in', () => {
  const env = useServerAndBrowser();

  it('registers with the e-mail form; a name of blanks is left out of the request', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await openSignIn(page, 'register');
      const email = uniqueEmail('signin-register');
      const request = page.waitForRequest((r) => r.url().endsWith('/auth/register'));
      await submitRegistration(page, { email, name: '   ' });
      assert.deepEqual(Object.keys((await request).postDataJSON()).sort(), ['email', 'password']);
      await waitForGate(page, 'main-shell');
      assert.equal(await signedInEmail(page), email);
    } finally {
      await context.close();
    }
  });

  it('a wrong password shows the server\'s message and keeps the screen', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      const email = uniqueEmail('signin-wrong');
      await registerByApi(email);
      await openSignIn(page, 'login');
      await openEmailForm(page, 'login');
      await page.getByLabel('Email', { exact: true }).fill(email);
      await page.getByLabel('Password', { exact: true }).fill('not the password');
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await page.getByRole('alert').filter({ hasText: 'Invalid email or password' }).waitFor();
      assert.equal(await page.getAttribute('[data-gate]', 'data-gate'), 'auth');

      // Typing again clears the message; the right password signs in.
      await page.getByLabel('Password', { exact: true }).fill(TEST_PASSWORD);
      assert.equal(await page.getByRole('alert').count(), 0);
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await waitForGate(page, 'main-shell');
    } finally {
      await context.close();
    }
  });

  it('the password reset carries the typed e-mail over and confirms the sent link', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      const email = uniqueEmail('signin-reset');
      await registerByApi(email);
      await openSignIn(page, 'login');
      await openEmailForm(page, 'login');
      await page.getByLabel('Email', { exact: true }).fill(email);
      await page.getByRole('button', { name: 'Forgot password?' }).click();
      await page.getByRole('heading', { name: 'Reset your password' }).waitFor();
      assert.equal(await page.getByLabel('Email', { exact: true }).inputValue(), email);
      await page.getByRole('button', { name: 'Send reset link' }).click();
      await page.getByText('Check your email for the reset link.').waitFor();
      const outbox = await (await fetch(`${BASE_URL}/__test/outbox?to=${encodeURIComponent(email)}`)).json();
      assert.equal(Array.isArray(outbox) ? outbox.length : outbox.messages?.length, 1);
      await page.getByRole('button', { name: 'Back to sign in' }).click();
      await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
    } finally {
      await context.close();
    }
  });

  it('Google through the development identity provider completes by the poll, bound to the attempt', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      const polls = [];
      page.on('request', (r) => {
        if (r.url().includes('/auth/google/poll')) polls.push(new URL(r.url()).searchParams.get('session'));
      });
      await openSignIn(page, 'register');
      const consent = await startGoogle(page);
      await consent.getByRole('heading', { name: 'Sign in with Google' }).waitFor();
      await page.getByTestId('provider-google').filter({ hasText: 'Completing sign-in…' }).waitFor();
      assert.equal(await page.getByTestId('provider-apple').isDisabled(), true);

      // The provider sees only the attempt's hash; the page polls with the verifier behind it.
      const [hash, hint, callback] = new URL(consent.url()).searchParams.get('state').split('|');
      assert.match(hash, /^[0-9a-f]{64}$/);
      assert.deepEqual([hint, callback], ['desktop', 'vask://auth-callback']);
      await consent.locator('[data-testid="idp-identity"]', { hasText: 'Ada Lovelace' }).click();

      await waitForGate(page, 'main-shell');
      assert.equal(await signedInEmail(page), 'ada@example.com');
      assert.ok(polls.length > 0);
      for (const session of polls) {
        assert.match(session, /^[A-Za-z0-9_-]{43}$/);
        assert.equal(createHash('sha256').update(session, 'ascii').digest('hex'), hash);
      }
    } finally {
      await context.close();
    }
  });

  it('a refusal on the consent page is shown where it happened and never settles the app\'s attempt', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await openSignIn(page, 'login');
      const consent = await startGoogle(page);
      await consent.locator('#idp-cancel').click();
      // Anyone could send a refusal for this attempt, so the server shows it to the sender only.
      await consent.getByText('The provider refused the sign-in (access_denied).').waitFor();
      await page.waitForTimeout(2000);
      assert.equal(await page.getByRole('alert').filter({ hasText: 'refused' }).count(), 0);
      assert.equal(await page.getAttribute('[data-gate]', 'data-gate'), 'auth');
    } finally {
      await context.close();
    }
  });

  it('manual completion polls 8 times at the back-off spacing, then says it timed out', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      // The poll is answered in the page ("not finished yet"), so its timing is the client's alone;
      // the times are the page's own fake clock, advanced in small steps.
      await page.addInitScript(() => {
        window.__pollTimes = [];
        const realFetch = window.fetch.bind(window);
        window.fetch = (input, init) => {
          const url = String(input instanceof Request ? input.url : input);
          if (url.includes('/auth/google/poll')) {
            window.__pollTimes.push(Date.now());
            return Promise.resolve(new Response(null, { status: 204 }));
          }
          return realFetch(input, init);
        };
      });
      await page.clock.install();
      await openSignIn(page, 'login');
      const consent = await startGoogle(page);
      await consent.close();
      await page.getByTestId('provider-google').filter({ hasText: 'Completing sign-in…' }).waitFor();

      const step = async (totalMs, stepMs) => {
        for (let done = 0; done < totalMs; done += stepMs) await page.clock.runFor(stepMs);
      };
      // Let the background poll (80 × 1.5 s) and the browser wait (90 s) run out silently.
      await step(130_000, 500);
      const quiet = await page.evaluate(() => window.__pollTimes.length);
      await step(5_000, 500);
      assert.equal(await page.evaluate(() => window.__pollTimes.length), quiet, 'no poll runs once both have ended');
      assert.equal(await page.getByRole('alert').count(), 0);

      await page.evaluate(() => (window.__pollTimes = []));
      await page.getByTestId('provider-google').click();
      await step(45_000, 100);
      const times = await page.evaluate(() => window.__pollTimes);
      assert.equal(times.length, 8, `polls at ${times.join(', ')}`);
      const gaps = times.slice(1).map((t, i) => t - times[i]);
      gaps.forEach((gap, i) => assert.ok(Math.abs(gap - MANUAL_GAPS[i]) <= 250, `gap ${i}: ${gap} ms, expected ${MANUAL_GAPS[i]} ms`));
      await page.getByRole('alert').filter({ hasText: 'Google sign-in timed out. Try again.' }).waitFor();
      await page.getByTestId('provider-google').filter({ hasText: 'Continue with Google' }).waitFor();
    } finally {
      await context.close();
    }
  });
});
