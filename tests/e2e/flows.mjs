// Page flows shared by the browser suites: waiting for a screen of the gate, and creating a fresh
// account through the sign-in screen from a first visit.
import { BASE_URL } from './harness.mjs';

export const TEST_PASSWORD = 'correct horse battery staple';

/**
 * Waits until the root shows the given gate; on time-out names what it shows instead. On the way to
 * the main screen a first sign-in passes the desk step with its preselected desk, as a user would.
 */
export async function waitForGate(page, gate) {
  try {
    if (gate === 'main-shell') {
      await page.waitForSelector('[data-gate="main-shell"], [data-gate="template-pick"]', { timeout: 15000 });
      if ((await page.getAttribute('[data-gate]', 'data-gate')) === 'template-pick') {
        await page.getByRole('button', { name: 'Continue' }).click();
      }
    }
    await page.waitForSelector(`[data-gate="${gate}"]`, { timeout: 15000 });
  } catch (err) {
    const shown = await page.getAttribute('[data-gate]', 'data-gate').catch(() => 'none');
    throw new Error(`gate ${gate} not reached (showing ${shown}); console:\n${(page.consoleLines ?? []).join('\n')}`, { cause: err });
  }
}

export function uniqueEmail(tag) {
  return `${tag}-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@example.com`;
}

/** Unfolds the e-mail form of the sign-in screen in its current mode ("register" or "login"). */
export async function openEmailForm(page, mode) {
  await page.getByRole('button', { name: mode === 'login' ? 'Sign in with email' : 'Create account with email' }).click();
}

/** Fills and sends the registration form of the sign-in screen (it must be showing). */
export async function submitRegistration(page, { email, password = TEST_PASSWORD, name } = {}) {
  await openEmailForm(page, 'register');
  if (name !== undefined) await page.getByLabel('Name (optional)').fill(name);
  await page.getByLabel('Email', { exact: true }).fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByLabel('Confirm password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Create account', exact: true }).click();
}

/** Registers a fresh account through the sign-in screen and waits for the main screen; returns its e-mail. */
export async function registerThroughUi(page, tag) {
  const email = uniqueEmail(tag);
  await page.goto(`${BASE_URL}/`);
  await waitForGate(page, 'tour');
  await page.getByRole('button', { name: 'Skip' }).click();
  await waitForGate(page, 'auth');
  await submitRegistration(page, { email });
  await waitForGate(page, 'main-shell');
  return email;
}

/**
 * The desk step applies the Macro template, whose dashboard leaves most widgets out: back to the
 * dashboard's own default layout, as a user would from its settings.
 */
export async function showDefaultLayout(page) {
  await page.getByTestId('dashboard-settings').click({ timeout: 20000 });
  await page.getByRole('button', { name: 'Reset to default layout' }).click({ timeout: 5000 });
}
