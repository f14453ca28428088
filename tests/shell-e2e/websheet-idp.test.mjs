// The sign-in sheet against the reference server's development identity provider: the real
// consent pages, Google's 302 chain and Apple's form post answered with 303, each ending in the
// sheet with the server's vask://auth-callback URL, which carries the session and the attempt.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import path from 'node:path';
import { startServer } from '../e2e/harness.mjs';
import { launchShell, connect, waitFor, waitForTarget } from './harness.mjs';

const NO_BUS = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/vask-test-bus' };
const PAGE_READY = "location.protocol === 'vaskapp:' && document.readyState === 'complete' && !!window.__VASK_INTERNALS__";

let server;
let shell;
let main;
before(async () => {
  server = await startServer();
  shell = await launchShell({ env: NO_BUS });
  main = await connect(shell.target);
  await waitFor(main, PAGE_READY, 20000);
});
after(async () => {
  main?.close();
  await shell?.stop();
  await server?.stop();
});

function newAttempt() {
  const verifier = randomBytes(32).toString('base64url');
  return { verifier, hash: createHash('sha256').update(verifier, 'ascii').digest('hex') };
}

function authUrl(provider, attempt) {
  const state = `${attempt.hash}|desktop|vask://auth-callback`;
  // The attempt hash goes to both providers as the nonce they sign into the ID token.
  const common = { redirect_uri: `${server.url}/auth/${provider}/callback`, state, nonce: attempt.hash };
  const query = provider === 'google'
    ? { client_id: 'vask-terminal-desktop.apps.dev', response_type: 'code', scope: 'openid email profile', prompt: 'select_account', access_type: 'online', ...common }
    : { client_id: 'com.vask.terminal.signin', response_type: 'code id_token', scope: 'name email', response_mode: 'form_post', ...common };
  const paths = { google: '/dev-idp/google/o/oauth2/v2/auth', apple: '/dev-idp/apple/auth/authorize' };
  return `${server.url}${paths[provider]}?${new URLSearchParams(query)}`;
}

async function signInThroughSheet(provider, identityIndex) {
  const attempt = newAttempt();
  const url = authUrl(provider, attempt);
  await main.evaluate(`window.__sheet = undefined;
    window.__VASK_INTERNALS__.invoke('plugin:web-auth|start', ${JSON.stringify({ authUrl: url, callbackScheme: 'vask' })})
      .then((value) => { window.__sheet = { ok: true, value }; }, (error) => { window.__sheet = { ok: false, error: String(error) }; });
    true`);
  const target = await waitForTarget(shell.port, (t) => t.type === 'page' && t.url.startsWith(`${server.url}/dev-idp/${provider}/`), 20000, shell.proc);
  const sheet = await connect(target);
  await waitFor(sheet, `document.querySelectorAll('[data-testid="idp-identity"]').length === 3`, 20000);
  const heading = await sheet.evaluate(`document.querySelector('h1')?.textContent ?? ''`);
  if (process.env.VASK_SCREENSHOT_DIR) {
    await new Promise((r) => setTimeout(r, 800)); // the first frame is painted a little after load
    await main.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|grab_screen', ${JSON.stringify({ path: path.join(process.env.VASK_SCREENSHOT_DIR, `websheet-${provider}.png`) })})`);
  }
  const box = await sheet.evaluate(`(() => { const r = document.querySelectorAll('[data-testid="idp-identity"]')[${identityIndex}].getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await sheet.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 }).catch(() => {});
  }
  sheet.close();
  const outcome = await waitFor(main, 'window.__sheet', 20000);
  return { attempt, heading, outcome };
}

for (const [provider, index, email, title] of [
  ['google', 0, 'ada@example.com', 'Sign in with Google'],
  ['apple', 1, 'grace@example.com', 'Sign in with Apple'],
]) {
  test(`${provider}: picking an identity on the consent page ends the sheet with the session for this attempt`, async () => {
    const { attempt, heading, outcome } = await signInThroughSheet(provider, index);
    assert.equal(heading, title);
    assert.equal(outcome.ok, true, outcome.error);
    const callback = new URL(outcome.value.url);
    assert.equal(`${callback.protocol}//${callback.host}${callback.pathname}`, 'vask://auth-callback');
    const params = callback.searchParams;
    assert.equal(params.get('attempt'), attempt.hash);
    assert.ok(params.get('accessToken') && params.get('refreshToken'));
    assert.equal(JSON.parse(params.get('user')).email, email);

    // The same session waits for the page's poll, once.
    const poll = await fetch(`${server.url}/auth/${provider}/poll?session=${attempt.verifier}`);
    assert.equal(poll.status, 200);
    assert.equal((await poll.json()).accessToken, params.get('accessToken'));
    assert.equal((await fetch(`${server.url}/auth/${provider}/poll?session=${attempt.verifier}`)).status, 204);
  });
}
