// The derivatives and ownership sections of a stock panel in a real browser against the reference
// server: the chain lists 8 contracts a side with its P/C footer, the monitor draws a window of its rows,
// the flow bundle loads when scrolled near, a 13F search answers, and a transcript opens to its full text.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { newPage, useServerAndBrowser } from './harness.mjs';
import { registerThroughUi } from './flows.mjs';

async function openFromPalette(page, text, type) {
  await page.keyboard.press('Control+k');
  const palette = page.getByTestId('command-palette');
  await palette.getByRole('combobox').fill(text);
  await page.keyboard.press('Enter');
  await palette.waitFor({ state: 'detached', timeout: 5000 });
  const panel = page.locator(`[data-asset-type="${type}"][data-symbol="${text}"]`);
  await panel.waitFor({ timeout: 15000 });
  return panel;
}

describe('options sections', { timeout: 120_000 }, () => {
  const env = useServerAndBrowser();

  it('AAPL shows chain, monitor, flow, holders and transcripts from the reference server', async () => {
    const { context, page } = await newPage(env.browser);
    try {
      await registerThroughUi(page, 'options');
      await page.waitForSelector('[data-testid="dock"] [data-tab]', { timeout: 15000 });
      const panel = await openFromPalette(page, 'AAPL', 'STOCK');
      await panel.getByTestId('asset-price').waitFor({ timeout: 15000 });

      const omon = panel.getByTestId('options-omon');
      await omon.getByTestId('omon-row').first().waitFor({ timeout: 15000 });
      const shown = await omon.getByTestId('omon-row').count();
      assert.ok(shown > 0 && shown < 80, `${shown} monitor rows drawn`);

      for (const id of ['options-chain', 'options-flow', 'holders-13f', 'transcripts']) {
        const section = panel.getByTestId(id);
        await section.scrollIntoViewIfNeeded({ timeout: 10000 });
      }
      const chain = panel.getByTestId('options-chain');
      await chain.getByRole('table', { name: 'Calls' }).waitFor({ timeout: 15000 });
      assert.equal(await chain.getByRole('table', { name: 'Calls' }).locator('tbody tr').count(), 8);
      assert.match(await chain.getByTestId('chain-footer').textContent(), /P\/C \d+\.\d{2}/);

      const flow = panel.getByTestId('options-flow');
      await flow.getByText(/^\d+ sweeps$/).waitFor({ timeout: 15000 });
      await flow.getByText(/(long|short) gamma/).waitFor({ timeout: 5000 });
      await chain.scrollIntoViewIfNeeded();
      await page.screenshot({ path: '/tmp/asset-options-chain.png' });
      await flow.scrollIntoViewIfNeeded();
      await page.screenshot({ path: '/tmp/asset-options-flow.png' });

      const holders = panel.getByTestId('holders-13f');
      await holders.getByText('Issuer').or(holders.getByText('Not in Berkshire’s latest 13F top holdings.')).waitFor({ timeout: 15000 });

      const search = panel.getByTestId('search-13f');
      await search.getByRole('textbox', { name: '13F search' }).fill('AAPL');
      await search.getByRole('textbox', { name: '13F search' }).press('Enter');
      await search.getByTestId('search-13f-results').locator('li').first().waitFor({ timeout: 15000 });
      assert.match(await search.getByTestId('search-13f-results').locator('li').first().textContent(), /\$[\d,]+\.\dM|sh$/);

      const transcripts = panel.getByTestId('transcripts');
      const first = transcripts.getByRole('button', { name: /^\d{4} Q[1-4]/ }).first();
      await first.waitFor({ timeout: 15000 });
      await first.click();
      await transcripts.locator('pre').waitFor({ timeout: 15000 });
      await page.screenshot({ path: '/tmp/asset-options.png', fullPage: false });
      assert.ok(!page.consoleLines.some((line) => /ErrorBoundary|Uncaught/.test(line)), page.consoleLines.join('\n'));
    } finally {
      await context.close();
    }
  });
});
