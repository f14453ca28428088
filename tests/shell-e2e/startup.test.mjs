// Start-up behaviour of the real shell: the first frame and a failed setup step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchShell, connect, decodePng } from './harness.mjs';

test('the very first frame the page shows is already dark', async () => {
  const shell = await launchShell();
  try {
    const page = await connect(shell.target);
    // No waiting for the load: the earliest frame the engine can give.
    const png = decodePng(await page.screenshot());
    page.close();
    for (const [x, y] of [[2, 2], [png.width - 2, png.height - 2], [png.width >> 1, 10], [10, png.height >> 1]]) {
      const [r, g, b] = png.pixel(x, y);
      assert.ok(r < 40 && g < 40 && b < 40, `pixel ${x},${y} is ${r},${g},${b}`);
    }
  } finally {
    await shell.stop();
  }
});

test('a failure in the setup step stops the process and names the failure', async () => {
  const shell = await launchShell({ env: { VASK_TEST_FAIL_SETUP: '1' }, waitForPage: false });
  try {
    const result = await Promise.race([shell.exit, new Promise((r) => setTimeout(() => r({ timedOut: true }), 20000))]);
    assert.equal(result.code, 1);
    assert.match(shell.stderr(), /fatal: start failed: registering apple-signin/);
  } finally {
    await shell.stop();
  }
});
