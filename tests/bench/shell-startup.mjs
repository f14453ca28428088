// Start-up time of the real shell: from spawning the process to the page's first script (the
// entry module runs just before DOMContentLoaded). Prints the median of several runs.
// Usage: xvfb-run -a node tests/bench/shell-startup.mjs [runs]   (VASK_SHELL_BIN selects the binary)
import { launchShell, connect, waitFor } from '../shell-e2e/harness.mjs';

const runs = Number(process.argv[2] || 7);
const samples = [];
for (let i = 0; i < runs; i++) {
  const shell = await launchShell();
  const page = await connect(shell.target);
  const firstScriptAt = await waitFor(page, `(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return nav && nav.domContentLoadedEventStart > 0 ? performance.timeOrigin + nav.domContentLoadedEventStart : 0;
  })()`, 30000);
  samples.push(firstScriptAt - shell.startedAt);
  page.close();
  await shell.stop();
}
samples.sort((a, b) => a - b);
const median = samples[Math.floor(samples.length / 2)];
console.log(`shell start → first page script: median ${median.toFixed(0)} ms over ${runs} runs (min ${samples[0].toFixed(0)}, max ${samples.at(-1).toFixed(0)})`);
