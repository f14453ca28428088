// The assistant's chat column in a real browser against the reference server: an answer that
// streams steps, text, sources and chips; Stop; dropped connections before and after the first
// text; rate limits with short and long Retry-After; two tabs streaming at once; tabs after a reload.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { BASE_URL, launchBrowser, newPage, startServer } from './harness.mjs';
import { registerThroughUi, TEST_PASSWORD as PASSWORD, waitForGate } from './flows.mjs';

const COMPOSER = 'Ask about any asset…';

/** Everything the chat draws lives in its column; the dock has tabs and buttons of its own. */
function chat(page) {
  return page.getByTestId('chat-column');
}

/** A fresh account through the sign-in form, landing on the main screen with the chat column. */
async function signIn(page) {
  const email = await registerThroughUi(page, 'chat');
  await chat(page).getByRole('textbox', { name: COMPOSER }).waitFor({ timeout: 15000 });
  return email;
}

/** Outside the desktop shell tokens live in memory; a second window hands the session over on reload. */
async function keepSession(context) {
  const keeper = await context.newPage();
  await keeper.goto(`${BASE_URL}/`);
  await waitForGate(keeper, 'main-shell');
  return keeper;
}

async function hook(path, body, method = 'POST') {
  const res = await fetch(`${BASE_URL}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
  });
  if (!res.ok && res.status !== 204) throw new Error(`${method} ${path}: ${res.status} ${await res.text()}`);
  return res.status === 204 ? null : res.json();
}

async function accessToken(email) {
  const res = await fetch(`${BASE_URL}/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Client': 'vask-desktop' },
    body: JSON.stringify({ email, password: PASSWORD }),
  });
  assert.equal(res.status < 300, true, `login: ${res.status}`);
  return (await res.json()).accessToken;
}

/** The user's questions as the server stored them, over all conversations. */
async function storedQuestions(email) {
  const token = await accessToken(email);
  const headers = { Authorization: `Bearer ${token}`, 'X-Client': 'vask-desktop' };
  const list = await (await fetch(`${BASE_URL}/conversations?page=1&limit=30`, { headers })).json();
  const questions = [];
  for (const c of list.conversations) {
    const detail = await (await fetch(`${BASE_URL}/conversations/${encodeURIComponent(c.id)}`, { headers })).json();
    for (const m of detail.messages) if (m.role === 'USER') questions.push(m.content);
  }
  return questions;
}

async function ask(page, question) {
  const box = chat(page).getByRole('textbox', { name: COMPOSER });
  await box.fill(question);
  await box.press('Enter');
}

/** The last answer of the shown tab. */
function lastAnswer(page) {
  return page.locator('[data-testid="chat-messages"] [data-outcome]').last();
}

async function waitForOutcome(page, outcome, timeout = 30000) {
  await page.waitForFunction(
    (expected) => [...document.querySelectorAll('[data-testid="chat-messages"] [data-outcome]')].at(-1)?.getAttribute('data-outcome') === expected,
    outcome,
    { timeout },
  );
}

/** How far the message list is from its bottom, and whether the last answer is on screen. */
async function listView(page) {
  return page.evaluate(() => {
    const list = document.querySelector('[data-testid="chat-messages"]');
    const answers = list.querySelectorAll('[data-outcome]');
    const box = list.getBoundingClientRect();
    const last = answers[answers.length - 1]?.getBoundingClientRect();
    return {
      distance: list.scrollHeight - list.scrollTop - list.clientHeight,
      lastAnswerShown: Boolean(last) && last.bottom > box.top && last.top < box.bottom,
    };
  });
}

async function answerText(page) {
  return (await lastAnswer(page).locator('.vask-answer').textContent().catch(() => '')) ?? '';
}

describe('assistant chat column', () => {
  let server;
  let browser;
  let chatHooks = false;

  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
    chatHooks = (await fetch(`${BASE_URL}/__test/chat/settings`)).ok;
  });

  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  /** Each case starts from a clean set of scenarios and the given pace of answer pieces. */
  async function setup(t, pieceDelayMs = 0) {
    if (!chatHooks) {
      t.skip('waiting for the server chat endpoints');
      return null;
    }
    await hook('/__test/chat/scenarios', undefined, 'DELETE');
    await hook('/__test/faults', undefined, 'DELETE');
    await hook('/__test/chat/settings', { pieceDelayMs });
    return newPage(browser);
  }

  it('streams tool steps, text, sources or steps, suggestion chips and the disclaimer', async (t) => {
    const opened = await setup(t, 15);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      await ask(page, 'How is AAPL doing today?');
      await chat(page).getByRole('status').waitFor({ timeout: 10000 });
      await waitForOutcome(page, 'complete');
      assert.ok((await answerText(page)).length > 40, 'answer text');
      assert.match(await lastAnswer(page).textContent(), /Analyzed/);
      assert.match(await lastAnswer(page).textContent(), /(not investment advice|Informational)/i);
      const chips = chat(page).getByLabel('Suggestions').getByRole('button');
      assert.ok((await chips.count()) > 0, 'suggestion chips');
      assert.equal(await chat(page).getByRole('tab', { selected: true }).textContent(), 'How is AAPL doing today?');

      // A chip asks its question.
      const chip = (await chips.first().textContent()).replace(/^\d/, '');
      await chips.first().click();
      await waitForOutcome(page, 'complete');
      const bubbles = page.locator('[data-testid="chat-messages"] .whitespace-pre-wrap');
      assert.equal((await bubbles.last().textContent()).trim(), chip.trim());
    } finally {
      await context.close();
    }
  });

  it('follows every new answer, after a chip and after the reader opened a source list further up', async (t) => {
    const opened = await setup(t, 5);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      await ask(page, 'How is AAPL doing today?');
      await waitForOutcome(page, 'complete');
      await chat(page).getByLabel('Suggestions').getByRole('button').first().click();
      await waitForOutcome(page, 'complete');
      await page.waitForTimeout(300);
      let view = await listView(page);
      assert.ok(view.distance <= 80 && view.lastAnswerShown, `after a chip the answer is in view: ${JSON.stringify(view)}`);

      // Opening the first answer's sources takes the reader up the list, away from the bottom.
      await chat(page).getByRole('button', { name: /^Analyzed \d+ sources?/ }).first().click();
      await page.waitForTimeout(300);
      assert.ok((await listView(page)).distance > 80, 'the reader is up the list');

      await ask(page, 'What about MSFT?');
      await waitForOutcome(page, 'complete');
      await page.waitForTimeout(300);
      view = await listView(page);
      assert.ok(view.distance <= 80 && view.lastAnswerShown, `the new answer is in view: ${JSON.stringify(view)}`);
      assert.equal(await page.locator('[data-testid="chat-messages"] .whitespace-pre-wrap').last().textContent(), 'What about MSFT?');

      // The quote's two-column table fits the column without a sideways scroll.
      const tables = await page.evaluate(() =>
        [...document.querySelectorAll('[data-testid="chat-messages"] .vask-answer table')].map((table) => {
          const box = table.parentElement;
          return { columns: table.rows[0]?.cells.length ?? 0, overflow: box.scrollWidth - box.clientWidth };
        }),
      );
      const twoColumns = tables.filter((table) => table.columns === 2);
      assert.ok(twoColumns.length > 0, `a two-column table was drawn: ${JSON.stringify(tables)}`);
      for (const table of twoColumns) assert.equal(table.overflow, 0, 'no sideways scroll');
    } finally {
      await context.close();
    }
  });

  it('reopens a conversation from history with its sources, confidence, action and follow-ups, in the empty tab', async (t) => {
    const opened = await setup(t, 0);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      await ask(page, "What's NVDA doing right now?");
      await waitForOutcome(page, 'complete');
      const live = lastAnswer(page);
      const sources = await live.getByRole('button', { name: /^Analyzed \d+ sources?/ }).textContent();
      const confidence = await live.getByText(/^Confidence/).textContent();
      const action = await live.getByRole('button', { name: 'Open NVDA' }).count();
      const chips = await chat(page).getByLabel('Suggestions').getByRole('button').allTextContents();
      assert.equal(action, 1, 'the live answer offers to open the asset');
      assert.ok(chips.length > 0, 'the live answer has follow-up chips');

      // Closing the only tab leaves an empty New Chat tab; the conversation opens in it.
      await chat(page).getByTestId('close-chat-tab').click();
      assert.deepEqual(await chat(page).getByRole('tab').allTextContents(), ['New Chat']);
      await chat(page).getByRole('button', { name: 'History' }).click();
      await chat(page).getByRole('button', { name: "What's NVDA doing right now?" }).click();
      await waitForOutcome(page, 'complete');
      assert.deepEqual(await chat(page).getByRole('tab').allTextContents(), ["What's NVDA doing right now?"]);

      const restored = lastAnswer(page);
      assert.equal(await restored.getByRole('button', { name: /^Analyzed \d+ sources?/ }).textContent(), sources);
      assert.equal(await restored.getByText(/^Confidence/).textContent(), confidence);
      assert.equal(await restored.getByRole('button', { name: 'Open NVDA' }).count(), 1);
      assert.deepEqual(await chat(page).getByLabel('Suggestions').getByRole('button').allTextContents(), chips);
    } finally {
      await context.close();
    }
  });

  it('fails a question within seconds when the server refuses connections, with the failed-answer line and Retry', async (t) => {
    const opened = await setup(t, 0);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      // From here every request to the server is refused, as when it is not running.
      await page.route(`${BASE_URL}/**`, (route) => route.abort('connectionrefused'));
      const started = Date.now();
      await ask(page, 'How is AAPL doing today?');
      await waitForOutcome(page, 'failed', 20000);
      const took = Date.now() - started;
      // The client used to try for 4 to 19 s; a refused connection now gives up after two short waits.
      assert.ok(took < 6000, `failed after ${took} ms`);
      const alert = chat(page).getByRole('alert').last();
      assert.match(await alert.textContent(), /technical problem/);
      assert.equal(await alert.getByRole('button', { name: 'Retry' }).count(), 1);
    } finally {
      await context.close();
    }
  });

  it('keeps the partial answer when stopped', async (t) => {
    const opened = await setup(t, 120);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      await ask(page, 'Give me a full analysis of MSFT');
      await page.waitForFunction(() => (document.querySelector('[data-outcome="streaming"] .vask-answer')?.textContent ?? '').length > 10, null, {
        timeout: 20000,
      });
      await chat(page).getByRole('button', { name: 'Stop generating' }).click();
      await waitForOutcome(page, 'stopped');
      const kept = await answerText(page);
      assert.ok(kept.length > 10);
      await page.waitForTimeout(800);
      assert.equal(await answerText(page), kept, 'nothing arrives after Stop');
      assert.equal(await chat(page).getByRole('button', { name: 'Retry' }).count(), 0);
    } finally {
      await context.close();
    }
  });

  it('retries a connection dropped before the first text and stores the question once', async (t) => {
    const opened = await setup(t, 0);
    if (!opened) return;
    const { context, page } = opened;
    try {
      const email = await signIn(page);
      await hook('/__test/chat/scenarios', { kind: 'drop', afterFrames: 0, path: '/chat/stream' });
      await ask(page, 'What is NVDA trading at?');
      await waitForOutcome(page, 'complete', 40000);
      assert.ok((await answerText(page)).length > 0);
      assert.deepEqual(await storedQuestions(email), ['What is NVDA trading at?']);
    } finally {
      await context.close();
    }
  });

  it('shows a connection dropped after the first text as interrupted, and Retry stores the question once', async (t) => {
    const opened = await setup(t, 0);
    if (!opened) return;
    const { context, page } = opened;
    try {
      const email = await signIn(page);
      const question = 'How is TSLA?';
      // A scripted start (a step, then text), and the connection cut right after the first text.
      await hook('/__test/chat/scenarios', {
        kind: 'script',
        path: '/chat/stream',
        frameDelayMs: 300,
        frames: [
          { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'running', toolCallId: 'c1', args: { symbol: 'TSLA' } } },
          { content: 'Partial answer about TSLA' },
          { content: ' that never finishes.' },
        ],
      });
      await hook('/__test/faults', { method: 'POST', path: '/chat/stream', dropAfterFrames: 2, times: 1 });
      const storedBefore = (await storedQuestions(email)).length;
      await ask(page, question);
      await waitForOutcome(page, 'interrupted', 20000);
      assert.equal(await answerText(page), 'Partial answer about TSLA', 'the partial text stays, written once');
      assert.equal(await page.locator('[data-outcome="interrupted"] .animate-spin').count(), 0, 'no step spins forever');
      await chat(page).getByRole('button', { name: 'Retry' }).click();
      await waitForOutcome(page, 'complete', 40000);
      assert.equal(await page.locator('[data-testid="chat-messages"] .whitespace-pre-wrap').count(), 1, 'the question shows once');
      assert.equal((await storedQuestions(email)).length, storedBefore + 1, 'the retried question is stored once');
    } finally {
      await context.close();
    }
  });

  it('waits out a short Retry-After and fails at once on a long one, offering Retry', async (t) => {
    const opened = await setup(t, 0);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      await hook('/__test/chat/scenarios', { kind: 'rate_limited', retryAfterSeconds: 2, path: '/chat/stream' });
      const started = Date.now();
      await ask(page, 'Short wait: how is AMD?');
      await waitForOutcome(page, 'complete', 30000);
      assert.ok(Date.now() - started >= 1900, 'the answer came after the Retry-After wait');

      await hook('/__test/chat/scenarios', { kind: 'rate_limited', retryAfterSeconds: 45, path: '/chat/stream' });
      await ask(page, 'Long wait: how is INTC?');
      await waitForOutcome(page, 'failed', 10000);
      assert.match(await chat(page).getByRole('alert').last().textContent(), /technical problem/);
      await chat(page).getByRole('alert').last().getByRole('button', { name: 'Retry' }).click();
      await waitForOutcome(page, 'complete', 30000);
    } finally {
      await context.close();
    }
  });

  it('streams two tabs at once and restores the tabs after a reload', async (t) => {
    const opened = await setup(t, 40);
    if (!opened) return;
    const { context, page } = opened;
    try {
      await signIn(page);
      await keepSession(context);
      await page.bringToFront();

      await chat(page).getByRole('button', { name: 'New chat' }).click();
      const tabs = chat(page).getByRole('tab');
      assert.equal(await tabs.count(), 2);
      await tabs.nth(0).click();
      await ask(page, 'First tab: AAPL outlook');
      await tabs.nth(1).click();
      await ask(page, 'Second tab: MSFT outlook');
      await page.waitForFunction(() => document.querySelectorAll('[data-testid="chat-column"] [role="tab"] [aria-label="streaming"]').length === 2, null, { timeout: 10000 });
      await page.waitForFunction(() => document.querySelectorAll('[data-testid="chat-column"] [role="tab"] [aria-label="streaming"]').length === 0, null, { timeout: 60000 });

      for (const [index, title] of [[0, 'First tab: AAPL outlook'], [1, 'Second tab: MSFT outlook']]) {
        await tabs.nth(index).click();
        await waitForOutcome(page, 'complete');
        assert.equal(await tabs.nth(index).textContent(), title);
        assert.ok((await answerText(page)).length > 0);
      }

      // Saved half a second after the last change.
      await page.waitForTimeout(1000);
      await page.reload();
      await waitForGate(page, 'main-shell');
      await chat(page).getByRole('tab').first().waitFor();
      assert.deepEqual(await chat(page).getByRole('tab').allTextContents(), ['First tab: AAPL outlook', 'Second tab: MSFT outlook']);
      assert.equal(await chat(page).getByRole('tab', { selected: true }).textContent(), 'Second tab: MSFT outlook');
      await waitForOutcome(page, 'complete');
      assert.ok((await answerText(page)).length > 0);
    } finally {
      await context.close();
    }
  });
});
