// The command bridge answers the application's own document only. The page tries to put another
// document into the main window (a location change, a link, a new window); the window stays on
// the application, the other server never hears of it, and a document of another origin that
// reaches the main frame anyway has its calls refused.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { launchShell, connect, waitFor } from './harness.mjs';

const NO_BUS = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/vask-test-bus' };
const PAGE_READY = "location.protocol === 'vaskapp:' && document.readyState === 'complete' && !!window.__VASK_INTERNALS__";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let outside;
let outsideUrl;
const requests = [];
let shell;
let page;

before(async () => {
  outside = createServer((req, res) => {
    requests.push(req.url);
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end('<!doctype html><title>outside</title><p>outside</p>');
  });
  await new Promise((resolve) => outside.listen(0, '127.0.0.1', resolve));
  outsideUrl = `http://127.0.0.1:${outside.address().port}`;
  shell = await launchShell({ env: NO_BUS });
  page = await connect(shell.target);
  await waitFor(page, PAGE_READY, 20000);
});

after(async () => {
  page?.close();
  await shell?.stop();
  await new Promise((resolve) => outside?.close(resolve));
});

async function mainFrameUrl() {
  const { frameTree } = await page.send('Page.getFrameTree');
  return frameTree.frame.url;
}

test('the page cannot take the main window to another site, by any of its ways', async () => {
  const attempts = {
    location: `location.href = '${outsideUrl}/by-location'; true`,
    assign: `location.assign('${outsideUrl}/by-assign'); true`,
    link: `(() => { const a = document.createElement('a'); a.href = '${outsideUrl}/by-link'; document.body.appendChild(a); a.click(); a.remove(); return true; })()`,
    form: `(() => { const f = document.createElement('form'); f.method = 'GET'; f.action = '${outsideUrl}/by-form'; document.body.appendChild(f); f.submit(); return true; })()`,
    newWindow: `window.open('${outsideUrl}/by-window') === null`,
    blankTarget: `(() => { const a = document.createElement('a'); a.href = '${outsideUrl}/by-blank'; a.target = '_blank'; document.body.appendChild(a); a.click(); a.remove(); return true; })()`,
  };
  for (const [name, expression] of Object.entries(attempts)) {
    assert.equal(await page.evaluate(expression), true, name);
    await sleep(400);
    assert.equal(await mainFrameUrl(), 'vaskapp://localhost/index.html', name);
  }
  // Still the application, its bridge answering; nothing was ever asked of the other server, and
  // no other window or page appeared.
  await waitFor(page, PAGE_READY, 5000);
  const name = await page.evaluate(`window.__VASK_INTERNALS__.invoke('plugin:app|name')`);
  assert.equal(name, 'Vask Terminal');
  assert.deepEqual(requests, []);
  const targets = await (await fetch(`http://127.0.0.1:${shell.port}/json/list`)).json();
  assert.deepEqual(targets.filter((t) => t.type === 'page').map((t) => t.url), ['vaskapp://localhost/index.html']);
  assert.match(shell.stderr(), /the main window does not leave the application: refused http:\/\/127\.0\.0\.1:\d+/);
});
