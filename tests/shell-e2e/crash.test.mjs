// Crash reporting in the real shell: a fatal signal prints the panic line and leaves a crash
// record; the next start sends it to the project's ingest with the release, environment, server
// name and tags; quitting afterwards ends cleanly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { connect, launchShell, waitFor } from './harness.mjs';

const PUBLIC_KEY = '0123456789abcdef0123456789abcdef';

/** A stand-in for the error-reporting ingest: keeps the event of every envelope posted to it. */
async function startIngest() {
  const events = [];
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (d) => { body += d; });
    req.on('end', () => {
      if (req.method === 'POST' && req.url === '/api/42/envelope/') {
        const [, , payload] = body.split('\n');
        events.push({ auth: req.headers['x-sentry-auth'], event: JSON.parse(payload) });
      }
      res.writeHead(200, { 'content-type': 'application/json' }).end('{}');
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { events, key: `http://${PUBLIC_KEY}@127.0.0.1:${server.address().port}/42`, close: () => server.close() };
}

test('a crash is printed, kept and reported at the next start', { timeout: 120000 }, async () => {
  const ingest = await startIngest();
  const dataDir = mkdtempSync(path.join(tmpdir(), 'vask-crash-e2e-'));
  const env = { VASK_TEST_ERROR_REPORTING_DSN: ingest.key };
  const shells = [];
  try {
    const first = await launchShell({ env, dataDir });
    shells.push(first);
    first.proc.kill('SIGSEGV');
    const ended = await first.exit;
    assert.equal(ended.signal, 'SIGSEGV');
    assert.match(first.stderr(), /\[vask-shell panic\] at <unknown>: fatal signal SIGSEGV \(segmentation fault\)\n/);
    assert.equal(readdirSync(path.join(dataDir, 'com.vask.terminal', 'crash-reports')).filter((f) => f.endsWith('.crash')).length, 1);
    assert.equal(ingest.events.length, 0);

    const second = await launchShell({ env, dataDir });
    shells.push(second);
    const page = await connect(second.target);
    await waitFor(page, `typeof window.__VASK_INTERNALS__?.invoke === 'function'`, 30000);
    const deadline = Date.now() + 20000;
    while (ingest.events.length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.equal(ingest.events.length, 1);
    const { auth, event } = ingest.events[0];
    assert.match(auth, new RegExp(`sentry_key=${PUBLIC_KEY}`));
    assert.equal(event.release, 'vask-terminal@1.1.23');
    assert.equal(event.environment, 'production');
    assert.equal(event.server_name, 'vask-desktop');
    assert.deepEqual(event.tags, { distribution_channel: 'direct', layer: 'native' });
    assert.equal(event.level, 'fatal');
    assert.equal(event.exception.values[0].type, 'SIGSEGV');

    // The application may be gone before the answer travels back.
    await page.evaluate(`void window.__VASK_INTERNALS__.invoke('plugin:__test|trigger_menu', { id: 'quit' })`, { awaitPromise: false }).catch(() => {});
    page.close();
    assert.deepEqual(await second.exit, { code: 0, signal: null });
    assert.deepEqual(readdirSync(path.join(dataDir, 'com.vask.terminal', 'crash-reports')), []);
  } finally {
    for (const shell of shells) await shell.stop();
    ingest.close();
    rmSync(dataDir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
});
