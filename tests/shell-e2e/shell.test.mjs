// The real shell under a display: window, menu, bridge and the embedded page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchShell, connect, waitFor, decodePng } from './harness.mjs';

let shell;
let page;

before(async () => {
  shell = await launchShell();
  page = await connect(shell.target);
  await page.send('Runtime.enable');
  await waitFor(page, "document.readyState === 'complete' && !!document.querySelector('#root')?.childElementCount");
});

after(async () => {
  page?.close();
  await shell?.stop();
});

test('the page is the embedded entry page with its policy and a filled nonce', async () => {
  const info = await page.evaluate(`({
    url: location.href,
    title: document.title,
    csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null,
    cspIsFirst: document.head.firstElementChild?.getAttribute('http-equiv'),
    nonce: document.querySelector('style[nonce]')?.nonce ?? document.querySelector('style[nonce]')?.getAttribute('nonce'),
    background: getComputedStyle(document.body).backgroundColor,
  })`);
  assert.equal(info.url, 'vaskapp://localhost/index.html');
  assert.equal(info.title, 'Vask Terminal — AI-Powered Financial Terminal');
  assert.equal(info.cspIsFirst, 'Content-Security-Policy');
  assert.match(info.csp, /^default-src 'self'; script-src 'self' 'unsafe-inline'/);
  assert.match(info.csp, /connect-src 'self' http:\/\/127\.0\.0\.1:\d+ ws:\/\/127\.0\.0\.1:\d+/);
  assert.ok(info.nonce && !info.nonce.includes('__VASK'), `nonce ${info.nonce}`);
  assert.equal(info.background, 'rgb(9, 9, 11)');
});

test('paths outside the table are not found, whatever their form', async () => {
  // This engine's fetch() cannot reach custom schemes, so each path is loaded as a style sheet.
  const outcomes = await page.evaluate(`(async () => {
    const css = new URL(document.querySelector('link[rel="stylesheet"]').href).pathname;
    const load = (href) => new Promise((resolve) => {
      const link = document.createElement('link');
      link.rel = 'stylesheet';
      link.href = href;
      link.onload = () => { link.remove(); resolve('loaded'); };
      link.onerror = () => { link.remove(); resolve('error'); };
      document.head.appendChild(link);
    });
    const variants = [css + '?cache=1', css.replace('/assets/', '/assets%2F'), css.replace('/assets/', '/assets/../assets/'),
      css.toUpperCase(), '/nope.css', '/%2e%2e/%2e%2e/etc/passwd', '/' + 'a'.repeat(5000) + '.css'];
    const results = {};
    for (const v of variants) results[v.length > 80 ? 'long path' : v] = await load(v);
    return { css, results };
  })()`);
  const entries = Object.entries(outcomes.results);
  assert.deepEqual(entries[0], [outcomes.css + '?cache=1', 'loaded'], 'a query string does not change the key');
  for (const [path, outcome] of entries.slice(1)) {
    // "../" is resolved by the URL parser before the request, so it names the same file again.
    const expected = path.includes('/../') ? 'loaded' : 'error';
    assert.equal(outcome, expected, path);
  }
});

test('the bridge globals exist before the first line of the page\'s first script', async () => {
  await page.send('Page.enable');
  await page.send('Debugger.enable');
  await page.send('Debugger.setInstrumentationBreakpoint', { instrumentation: 'beforeScriptExecution' });
  // The old document may still run a lazily loaded chunk before the reload commits; only scripts
  // of the new document count.
  let reloaded = false;
  const seen = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no page script ran')), 20000);
    const off = page.onEvent(async (msg) => {
      if (msg.method === 'Page.frameNavigated' && !msg.params.frame?.parentId) reloaded = true;
      if (msg.method !== 'Debugger.paused') return;
      const url = msg.params.data?.url || '';
      try {
        if (reloaded && url.startsWith('vaskapp://localhost/')) {
          const frame = msg.params.callFrames[0];
          const check = frame
            ? await page.send('Debugger.evaluateOnCallFrame', { callFrameId: frame.callFrameId, expression: 'typeof window.__VASK_INTERNALS__ + "/" + typeof window.__VASK__ + "/" + typeof window.__VASK_INTERNALS__?.invoke', returnByValue: true })
            : await page.send('Runtime.evaluate', { expression: 'typeof window.__VASK_INTERNALS__ + "/" + typeof window.__VASK__ + "/" + typeof window.__VASK_INTERNALS__?.invoke', returnByValue: true });
          clearTimeout(timer);
          off();
          resolve({ url, value: check.result.value });
        }
      } finally {
        page.send('Debugger.resume').catch(() => {});
      }
    });
  });
  await page.send('Page.reload');
  const first = await seen;
  await page.send('Debugger.removeBreakpoint', { breakpointId: 'instrumentation:beforeScriptExecution' }).catch(() => {});
  await page.send('Debugger.disable');
  await page.send('Page.disable');
  assert.equal(first.value, 'object/object/function', `at ${first.url}`);
  await waitFor(page, "document.readyState === 'complete'");
});

test('an unknown command rejects with a string within a second', async () => {
  const result = await page.evaluate(`(async () => {
    const started = performance.now();
    const outcome = await Promise.race([
      window.__VASK_INTERNALS__.invoke('plugin:nowhere|nothing', {}).then((v) => ({ resolved: v }), (e) => ({ rejected: e })),
      new Promise((r) => setTimeout(() => r({ hung: true }), 1000)),
    ]);
    return { ...outcome, ms: performance.now() - started };
  })()`);
  assert.equal(result.hung, undefined, 'the call hung');
  assert.equal(typeof result.rejected, 'string');
  assert.match(result.rejected, /not found/);
});

test('malformed bridge calls are rejected and the shell keeps answering', async () => {
  const result = await page.evaluate(`(async () => {
    const I = window.__VASK_INTERNALS__;
    const outcomes = [];
    for (const [cmd, args] of [[42, {}], ['', {}], ['plugin:event|emit', { event: 7 }], ['plugin:event|emit', { event: '' }],
                                ['plugin:__test|window_size', (() => { const a = {}; a.self = a; return a; })()]]) {
      outcomes.push(await I.invoke(cmd, args).then(() => 'resolved', (e) => typeof e));
    }
    // Raw garbage on the channel transport itself must not take the shell down.
    try { qt.webChannelTransport.send('not json'); } catch (e) {}
    try { qt.webChannelTransport.send(JSON.stringify({ type: 6, object: 'vaskBridge', method: 'invoke', args: [1, 2] })); } catch (e) {}
    const size = await I.invoke('plugin:__test|window_size', {});
    return { outcomes, alive: size.width > 0 };
  })()`);
  assert.deepEqual(result.outcomes, ['string', 'string', 'string', 'string', 'string']);
  assert.equal(result.alive, true);
  assert.equal(shell.proc.exitCode, null);
});

test('"menu-check-for-updates" reaches a listener with a null payload', async () => {
  const received = await page.evaluate(`(async () => {
    const events = [];
    const unlisten = await window.__VASK__.event.listen('menu-check-for-updates', (e) => events.push(e));
    await window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'check_for_updates' });
    const deadline = Date.now() + 3000;
    while (!events.length && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    unlisten();
    await window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'check_for_updates' });
    await new Promise((r) => setTimeout(r, 200));
    return events.map((e) => ({ event: e.event, payload: e.payload }));
  })()`);
  assert.deepEqual(received, [{ event: 'menu-check-for-updates', payload: null }], 'one event, none after unlisten');
});

test('the window starts at 1440 x 900 and refuses to shrink below 1024 x 600', async () => {
  const size = await page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|window_size', {})`);
  assert.equal(size.title, 'Vask Terminal');
  assert.equal(size.width, 1440);
  assert.equal(size.height, 900);
  await page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|resize', { width: 800, height: 400 })`);
  const shrunk = await page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|window_size', {})`);
  assert.equal(shrunk.width, 1024);
  assert.equal(shrunk.height, 600);
});

test('the loaded page is dark', async () => {
  const png = decodePng(await page.screenshot());
  const points = [[5, 5], [png.width - 5, png.height - 5], [png.width >> 1, 3], [5, png.height - 5]];
  for (const [x, y] of points) {
    const [r, g, b] = png.pixel(x, y);
    assert.ok(r < 40 && g < 40 && b < 40, `pixel ${x},${y} is ${r},${g},${b}`);
  }
});

test('Quit from the menu ends the process with exit code 0', async () => {
  // The process may be gone before the evaluation answers; only the exit matters.
  page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'quit' })`).catch(() => {});
  const result = await Promise.race([shell.exit, new Promise((r) => setTimeout(() => r({ timedOut: true }), 15000))]);
  assert.deepEqual(result, { code: 0, signal: null });
});
