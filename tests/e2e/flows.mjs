// Page flows shared by the browser suites: waiting for a screen of the gate, and creating a fresh
// account through the sign-in screen from a first visit.
import { BASE_URL } from './harness.mjs';

export const TEST_PASSWORD = 'correct horse battery staple';

/** Waits until the root shows the given gate; on time-out names what it shows instead. */
export async function waitForGate(page, gate) {
  try {
    await page.waitForSelector(`[data-gate="${gate}"]`, { timeout: 15000 });
  } catch (err) {
    const shown = await page.getAttribute('[data-gate]', 'data-gate').catch(() => 'none');
    throw new Error(`gate ${gate} not reached (showing ${shown}); console:\n${(page.consoleLines ?? []).join('\n')}`, { cause: err });
  }
}

export function uniqueEmail(tag) {
  return `${tag}-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@example.com`;
}

/** Registers a fresh account through the sign-in screen and waits for the main screen; returns its e-mail. */
export async function registerThroughUi(page, tag) {
  const email = uniqueEmail(tag);
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'tour');
  await page.getByRole('button', { name: 'Skip' }).click();
  await waitForGate(page, 'auth');
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password').fill(TEST_PASSWORD);
  await page.getByRole('button', { name: 'Create account' }).click();
  await waitForGate(page, 'main-shell');
  return email;
}
