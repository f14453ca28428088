// Start-up in a real browser against the reference server: the boot line and the screen gate,
// the connectivity banner, a forced update that cannot be dismissed, and a session kept across a
// reload.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi as registerAccount, waitForGate } from './flows.mjs';

const bootLine = (gate) => `[Vask:boot] ${gate} (api=${BASE_URL})`;
const count = (lines, text) => lines.filter((l) => l === text).length;

async function gateOf(page) {
  return page.getAttribute('[data-gate]', 'data-gate');
}

/** The e-mail of the user record the session mirrors into local storage. */
async function signedInEmail(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('vask:user') ?? 'null')?.email ?? null);
}

/** Registers a fresh account through the interim sign-in form, starting from a first visit. */
function registerThroughUi(page) {
  return registerAccount(page, 'boot');
}

describe('web UI boot', () => {
  const env = useServerAndBrowser();

  it('logs each gate once and moves from the boot screen to the tour on a first visit', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await page.goto(`${BASE_URL}/`);
      await waitForGate(page, 'tour');
      await page.waitForTimeout(500);
      assert.equal(count(page.consoleLines, bootLine('spinner:session-restore')), 1);
      assert.equal(count(page.consoleLines, bootLine('tour')), 1);
      const gates = page.consoleLines.filter((l) => l.startsWith('[Vask:boot] ') && l.includes('(api='));
      assert.deepEqual(gates, [bootLine('spinner:session-restore'), bootLine('tour')]);

      await page.getByRole('button', { name: 'Skip' }).click();
      await waitForGate(page, 'auth');
      assert.equal(await page.evaluate(() => localStorage.getItem('vask-v3-tour-completed')), '1');

      // With the tour done, the next start goes to the welcome screen.
      await page.reload();
      await waitForGate(page, 'welcome');
    } finally {
      await context.close();
    }
  });

  it('shows "Connection interrupted" while offline and "Connection restored" for a moment after', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await page.goto(`${BASE_URL}/`);
      await waitForGate(page, 'tour');
      const banner = page.getByTestId('connectivity-banner');
      assert.equal(await banner.getAttribute('data-state'), 'hidden');

      await context.setOffline(true);
      await page.waitForSelector('[data-testid="connectivity-banner"][data-state="offline"]', { timeout: 5000 });
      assert.equal((await banner.textContent()).trim(), 'Connection interrupted');

      await context.setOffline(false);
      // The return is debounced by 1500 ms before the banner turns green.
      await page.waitForTimeout(700);
      assert.equal(await banner.getAttribute('data-state'), 'offline');
      await page.waitForSelector('[data-testid="connectivity-banner"][data-state="restored"]', { timeout: 5000 });
      assert.equal((await banner.textContent()).trim(), 'Connection restored');
      await page.waitForSelector('[data-testid="connectivity-banner"][data-state="hidden"]', { timeout: 5000 });
    } finally {
      await context.close();
    }
  });

  it('keeps a forced update on screen against Escape and clicks outside', async () => {
    const db = path.join(env.server.dataDir, 'vask.db');
    execFileSync('sqlite3', [
      db,
      `INSERT INTO announcements (id, type, presentation, title, body_markdown, cta_label, cta_url, dismissible, mode)
       VALUES ('e2e-forced', 'update_required', 'hero', 'Update required', 'This version is no longer supported.',
               'Download', 'https://example.com/download', 0, 'every_open');`,
    ]);
    const { context, page } = await newPage(env.browser);
    try {
      await page.goto(`${BASE_URL}/`);
      const notice = page.getByTestId('full-window-notice');
      await notice.waitFor({ timeout: 15000 });
      assert.equal(await page.getByRole('heading', { name: 'Update required' }).isVisible(), true);

      await page.keyboard.press('Escape');
      await page.mouse.click(10, 450);
      await page.waitForTimeout(300);
      assert.equal(await notice.isVisible(), true);
      assert.equal(await page.getByRole('button', { name: 'Later' }).count(), 0);

      // "every_open" comes back at the next start.
      await page.reload();
      await notice.waitFor({ timeout: 15000 });
    } finally {
      await context.close();
      execFileSync('sqlite3', [db, "DELETE FROM announcements WHERE id = 'e2e-forced';"]);
    }
  });

  it('keeps the session across a reload while another window holds it', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      const email = await registerThroughUi(page);
      assert.equal(await signedInEmail(page), email);
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:accessToken')), null, 'tokens never reach local storage');

      const second = await context.newPage();
      second.consoleLines = [];
      second.on('console', (m) => second.consoleLines.push(m.text()));
      await second.goto(`${BASE_URL}/`);
      await waitForGate(second, 'main-shell');

      await page.reload();
      await waitForGate(page, 'main-shell');
      assert.equal(await signedInEmail(page), email);
      assert.ok(page.consoleLines.includes('[Auth] Session restored from another tab'));
      assert.equal(await gateOf(second), 'main-shell');
    } finally {
      await context.close();
    }
  });
});
