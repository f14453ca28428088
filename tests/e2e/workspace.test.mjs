// The main screen in a real browser against the reference server: panels opened through the
// palette, a split, the layout across reloads, a broken saved layout kept, an asset dropped into
// the dock, the side columns resized and folded (and unfolded when a narrow window widens again),
// the title strip at narrow widths and the account menu of a named sign-up.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { BASE_URL, newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi, submitRegistration, uniqueEmail, waitForGate } from './flows.mjs';

const KEPT_NOTICE = 'Your saved tab layout could not be read or restored';

/**
 * A fresh account through the interim sign-in form, landing in the main screen. Outside the
 * desktop shell the tokens live only in memory, so a second window of the same browser keeps the
 * session for reloads (it hands it over on start).
 */
async function signIn(page) {
  await registerThroughUi(page, 'ws');
  await waitForDock(page);
}

/** Opens the session-keeping second window; it loads the app and stays idle. */
async function keepSession(context) {
  const keeper = await context.newPage();
  // It must not save its own dock over the layout the test window works on.
  await keeper.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'vask:dockLayout' || key === 'vask:openTabs' || key === 'vask:activeTab') return;
      setItem.call(this, key, value);
    };
  });
  await keeper.goto(`${BASE_URL}/`);
  await waitForDock(keeper);
  return keeper;
}

async function waitForDock(page) {
  await waitForGate(page, 'main-shell');
  await page.waitForSelector('[data-testid="dock"] [data-tab]', { timeout: 15000 });
}

/** Tab ids per dock group, in order. */
async function dockGroups(page) {
  return page.$$eval('[data-testid="dock"] .dv-groupview', (groups) =>
    groups.map((g) => [...g.querySelectorAll('[data-tab]')].map((t) => t.getAttribute('data-tab'))),
  );
}

async function activeTab(page) {
  return page.$eval('[data-testid="dock"] .dv-groupview.dv-active-group .dv-tab.dv-active-tab [data-tab]', (t) => t.getAttribute('data-tab'));
}

async function runPalette(page, text) {
  await page.keyboard.press('Control+k');
  const input = page.getByTestId('command-palette').getByRole('combobox');
  await input.fill(text);
  await page.keyboard.press('Enter');
  await page.getByTestId('command-palette').waitFor({ state: 'detached' });
}

/** Waits past the save debounce until the stored tab list holds the given ids. */
async function waitForSaved(page, ids) {
  await page.waitForFunction(
    (expected) => {
      try {
        return JSON.stringify(JSON.parse(localStorage.getItem('vask:openTabs')).map((d) => d.id)) === JSON.stringify(expected);
      } catch {
        return false;
      }
    },
    ids,
    { timeout: 5000 },
  );
}

/** Drops an asset payload on an element with synthetic HTML5 drag events. */
async function dropAsset(page, selector, payload) {
  await page.evaluate(
    ({ selector, payload }) => {
      const target = document.querySelector(selector);
      const rect = target.getBoundingClientRect();
      const at = { clientX: rect.left + rect.width / 2, clientY: rect.top + rect.height / 2 };
      const transfer = new DataTransfer();
      transfer.setData('application/vask-asset', payload);
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer, ...at }));
      }
    },
    { selector, payload },
  );
}

describe('workspace main screen', () => {
  const env = useServerAndBrowser();

  it('opens panels from the palette, splits the dock and restores the layout after a reload', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      await keepSession(context);
      await page.bringToFront();
      assert.deepEqual(await dockGroups(page), [['dashboard']]);

      await page.getByTestId('title-strip').getByTestId('open-palette').waitFor();
      await runPalette(page, 'aapl');
      await runPalette(page, 'STATUS');
      await runPalette(page, 'port');
      assert.deepEqual(await dockGroups(page), [['dashboard', 'STOCK-AAPL', 'status', 'portfolio']]);

      // Drag the Status tab onto the right half of the dock's content: a second group.
      const tab = page.locator('[data-tab="status"]');
      const content = page.locator('[data-testid="dock"] .dv-content-container').first();
      const box = await content.boundingBox();
      await tab.hover();
      await page.mouse.down();
      await page.mouse.move(box.x + box.width * 0.6, box.y + box.height / 2, { steps: 5 });
      await page.mouse.move(box.x + box.width * 0.92, box.y + box.height / 2, { steps: 5 });
      await page.mouse.up();
      await page.waitForFunction(() => document.querySelectorAll('[data-testid="dock"] .dv-groupview').length === 2);
      const before = await dockGroups(page);
      assert.deepEqual(before, [['dashboard', 'STOCK-AAPL', 'portfolio'], ['status']]);

      await page.locator('[data-tab="STOCK-AAPL"]').click();
      await waitForSaved(page, ['dashboard', 'STOCK-AAPL', 'portfolio', 'status']);
      await page.waitForFunction(() => localStorage.getItem('vask:activeTab') === 'STOCK-AAPL');

      await page.reload();
      await waitForDock(page);
      assert.deepEqual(await dockGroups(page), before);
      assert.equal(await activeTab(page), 'STOCK-AAPL');
    } finally {
      await context.close();
    }
  });

  it('keeps a saved layout the dock cannot restore, says so, and never overwrites it', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      await keepSession(context);
      await page.bringToFront();
      const broken = JSON.stringify({ grid: { root: 'not a tree' }, panels: {} });
      const tabs = JSON.stringify([{ id: 'settings', component: 'settings', tabComponent: 'settingsTab', title: 'Settings', params: {} }]);
      await page.evaluate(
        ([layout, list]) => {
          localStorage.setItem('vask:dockLayout', layout);
          localStorage.setItem('vask:openTabs', list);
        },
        [broken, tabs],
      );
      await page.reload();
      await waitForDock(page);
      await page.getByText(KEPT_NOTICE).waitFor({ timeout: 5000 });
      assert.deepEqual(await dockGroups(page), [['settings']]);

      // Tabs keep working, but nothing is written over the kept layout.
      await runPalette(page, 'home');
      await page.waitForTimeout(800);
      assert.deepEqual(await dockGroups(page), [['settings', 'dashboard']]);
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:dockLayout')), broken);
      assert.equal(await page.evaluate(() => localStorage.getItem('vask:openTabs')), tabs);
    } finally {
      await context.close();
    }
  });

  it('opens a dropped asset in the dock and ignores a payload that is not an asset', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      const target = '[data-testid="dock"] .dv-content-container';
      await dropAsset(page, target, JSON.stringify({ symbol: 'ETC', type: 'BOND', name: 'x' }));
      await dropAsset(page, target, 'not json');
      await page.waitForTimeout(300);
      assert.deepEqual(await dockGroups(page), [['dashboard']]);

      await dropAsset(page, target, JSON.stringify({ symbol: 'btc-usd', type: 'CRYPTO', name: 'Bitcoin' }));
      await page.locator('[data-tab="CRYPTO-BTC-USD"]').waitFor();
      assert.equal(await activeTab(page), 'CRYPTO-BTC-USD');
      await dropAsset(page, target, JSON.stringify({ symbol: 'BTC-USD', type: 'CRYPTO', name: 'Bitcoin' }));
      await page.waitForTimeout(300);
      assert.deepEqual(await dockGroups(page), [['dashboard', 'CRYPTO-BTC-USD']]);
    } finally {
      await context.close();
    }
  });

  it('resizes and folds the side columns and keeps them across a reload', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      await keepSession(context);
      await page.bringToFront();
      const explorer = page.getByTestId('explorer-column');
      assert.equal(Math.round((await explorer.boundingBox()).width), 240);

      const handle = await page.locator('[data-resize="sidebar"]').boundingBox();
      await page.mouse.move(handle.x + 2, handle.y + 200);
      await page.mouse.down();
      await page.mouse.move(handle.x + 62, handle.y + 200, { steps: 6 });
      await page.mouse.up();
      assert.equal(Math.round((await explorer.boundingBox()).width), 300);

      const chatHandle = await page.locator('[data-resize="chat"]').boundingBox();
      await page.mouse.move(chatHandle.x + 2, chatHandle.y + 200);
      await page.mouse.down();
      await page.mouse.move(chatHandle.x - 500, chatHandle.y + 200, { steps: 6 });
      await page.mouse.up();
      assert.equal(Math.round((await page.getByTestId('chat-column').boundingBox()).width), 600, 'clamped at the limit');

      await page.keyboard.press('Control+j');
      await page.getByTestId('chat-column').waitFor({ state: 'detached' });
      await page.getByTestId('show-chat').waitFor();

      await page.reload();
      await waitForDock(page);
      assert.equal(Math.round((await page.getByTestId('explorer-column').boundingBox()).width), 300);
      assert.equal(await page.getByTestId('chat-column').count(), 0);
      await page.getByTestId('show-chat').click();
      assert.equal(Math.round((await page.getByTestId('chat-column').boundingBox()).width), 600);
    } finally {
      await context.close();
    }
  });

  it('runs palette entries and dock shortcuts from the keyboard', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await signIn(page);
      await page.keyboard.press('Control+k');
      await page.getByTestId('command-palette').waitFor();
      assert.equal(await page.getByTestId('palette-item').first().textContent(), 'commandOpen DashboardMarkets overview');
      await page.keyboard.type('earn');
      await page.keyboard.press('Enter');
      await page.locator('[data-tab="earnings-calendar"]').waitFor();
      await page.getByText('Earnings is coming in an upcoming update.').waitFor();

      // The run command comes back first among the recents.
      await page.keyboard.press('Control+k');
      assert.equal(await page.getByTestId('palette-item').first().textContent(), 'commandEarnings CalendarUpcoming earnings releases');
      await page.keyboard.press('Escape');
      await page.getByTestId('command-palette').waitFor({ state: 'detached' });

      await page.keyboard.press('Control+p');
      await page.locator('[data-tab="portfolio"]').waitFor();
      await page.keyboard.press('Control+1');
      assert.equal(await activeTab(page), 'dashboard');
      await page.keyboard.press('Control+w');
      await page.locator('[data-tab="dashboard"]').waitFor({ state: 'detached' });
      assert.deepEqual(await dockGroups(page), [['earnings-calendar', 'portfolio']]);

      await page.keyboard.press('Control+Shift+?');
      await page.getByTestId('shortcut-sheet').waitFor();
      await page.keyboard.press('Escape');
      await page.getByTestId('shortcut-sheet').waitFor({ state: 'detached' });
    } finally {
      await context.close();
    }
  });

  it('keeps the title strip on one line and opens again the columns a narrow window folded, never a fold by hand', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await page.goto(`${BASE_URL}/`);
      await waitForGate(page, 'tour');
      await page.getByRole('button', { name: 'Skip' }).click();
      await waitForGate(page, 'auth');
      await submitRegistration(page, { email: uniqueEmail('named'), name: 'Grace Hopper' });
      await waitForDock(page);

      await page.getByTestId('account-menu-button').click();
      assert.equal(await page.getByTestId('signed-in-name').textContent(), 'Grace Hopper');
      await page.keyboard.press('Escape');

      const explorer = page.getByTestId('explorer-column');
      const chat = page.getByTestId('chat-column');
      for (const width of [850, 560]) {
        await page.setViewportSize({ width, height: 900 });
        await explorer.waitFor({ state: 'detached' });
        await chat.waitFor({ state: 'detached' });
        const strip = await page.getByTestId('title-strip').boundingBox();
        const name = await page.getByTestId('title-strip-name').boundingBox();
        const account = await page.getByTestId('account-menu-button').boundingBox();
        assert.equal(Math.round(strip.height), 28, `strip height at ${width}px`);
        assert.ok(name.height < 20, `the product name wraps at ${width}px (${name.height}px high)`);
        assert.ok(account.x + account.width <= width, `the account button is cut off at ${width}px`);
      }

      await page.setViewportSize({ width: 1440, height: 900 });
      await explorer.waitFor();
      await chat.waitFor();

      await page.keyboard.press('Control+j');
      await chat.waitFor({ state: 'detached' });
      await page.setViewportSize({ width: 850, height: 900 });
      await explorer.waitFor({ state: 'detached' });
      await page.setViewportSize({ width: 1440, height: 900 });
      await explorer.waitFor();
      // The explorer came back within the resize debounce; the chat the user folded stays folded.
      await page.waitForTimeout(400);
      assert.equal(await chat.count(), 0);
    } finally {
      await context.close();
    }
  });
});
