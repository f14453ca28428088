// Drives the real vask-terminal executable under a display (Xvfb in CI) through the web engine's
// DevTools protocol, at page level: Runtime.evaluate, Input.dispatch*, Page.captureScreenshot.
// The DevTools port exists only in test builds and listens on loopback.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { inflateSync } from 'node:zlib';

export const ROOT = process.env.VASK_ROOT || path.resolve(new URL('../..', import.meta.url).pathname);
export const SHELL_BIN = process.env.VASK_SHELL_BIN || path.join(ROOT, 'build-test/shell/vask-terminal');

const require = createRequire(path.join(ROOT, 'web/package.json'));
const WebSocket = require('ws');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

class CdpSession {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.handlers = new Set();
    ws.on('message', (data) => {
      const msg = JSON.parse(String(data));
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${msg.error.message} ${msg.error.data || ''}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const h of this.handlers) h(msg);
      }
    });
    ws.on('close', () => {
      for (const { reject } of this.pending.values()) reject(new Error('DevTools connection closed'));
      this.pending.clear();
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  onEvent(handler) {
    this.handlers.add(handler);
    return () => this.handlers.delete(handler);
  }

  waitForEvent(method, timeoutMs = 10000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { off(); reject(new Error(`timed out waiting for ${method}`)); }, timeoutMs);
      const off = this.onEvent((msg) => {
        if (msg.method === method) { clearTimeout(timer); off(); resolve(msg.params); }
      });
    });
  }

  /** Evaluates an expression in the page; promises are awaited; the value comes back by value. */
  async evaluate(expression, { awaitPromise = true } = {}) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise, returnByValue: true });
    if (result.exceptionDetails) {
      const ex = result.exceptionDetails.exception;
      const error = new Error(`page threw: ${ex ? (ex.value ?? ex.description) : result.exceptionDetails.text}`);
      error.pageValue = ex ? ex.value : undefined;
      throw error;
    }
    return result.result.value;
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  close() { this.ws.close(); }
}

/**
 * Starts the shell with a fresh data folder and the DevTools port on loopback.
 * Resolves once the entry page's target is listed; { proc, port, dataDir, stderr(), exit, stop() }.
 * The data folder is also the runtime folder, so each launch is its own single instance; pass
 * `dataDir` to launch into an existing one (a second launch, a restart), which stop() then keeps.
 */
export async function launchShell({ env = {}, args = [], waitForPage = true, dataDir: sharedDir } = {}) {
  const port = await freePort();
  const dataDir = sharedDir ?? mkdtempSync(path.join(tmpdir(), 'vask-shell-e2e-'));
  const startedAt = Date.now();
  const proc = spawn(SHELL_BIN, args, {
    env: {
      ...process.env,
      XDG_DATA_HOME: dataDir,
      XDG_CONFIG_HOME: dataDir,
      XDG_RUNTIME_DIR: dataDir,
      VASK_TEST_DEVTOOLS_PORT: String(port),
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr = (stderr + d).slice(-50000); });
  proc.stdout.on('data', () => {});
  const exit = new Promise((resolve) => proc.on('exit', (code, signal) => resolve({ code, signal })));
  const shell = {
    proc, port, dataDir, startedAt, exit,
    stderr: () => stderr,
    async stop() {
      if (proc.exitCode === null && proc.signalCode === null) {
        proc.kill('SIGTERM');
        const timer = setTimeout(() => proc.kill('SIGKILL'), 5000);
        await exit;
        clearTimeout(timer);
      }
      if (!sharedDir) rmSync(dataDir, { recursive: true, force: true });
    },
  };
  if (waitForPage) {
    try {
      shell.target = await waitForTarget(port, (t) => t.type === 'page' && t.url.startsWith('vaskapp://'), 30000, proc);
    } catch (err) {
      await shell.stop();
      throw new Error(`${err.message}\n--- shell stderr ---\n${stderr}`);
    }
  }
  return shell;
}

export async function waitForTarget(port, predicate, timeoutMs, proc) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (proc && proc.exitCode !== null) throw new Error(`shell exited with ${proc.exitCode} before its page appeared`);
    try {
      const res = await fetch(`http://127.0.0.1:${port}/json/list`);
      const targets = await res.json();
      const found = targets.find(predicate);
      if (found) return found;
    } catch {
      /* not listening yet */
    }
    await sleep(50);
  }
  throw new Error('no page target appeared');
}

export async function connect(target) {
  const ws = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
  await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  return new CdpSession(ws);
}

/** Polls an expression until it is truthy. */
export async function waitFor(session, expression, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await session.evaluate(expression);
      if (last) return last;
    } catch (err) {
      last = err.message;
    }
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${expression} (last: ${JSON.stringify(last)})`);
}

/** Minimal PNG decoder (8-bit RGB/RGBA, no interlace) for checking screenshot pixels. */
export function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      colorType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!bpp) throw new Error(`unsupported PNG colour type ${colorType}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 0xff;
    }
  }
  return { width, height, bpp, pixel: (x, y) => [...out.subarray((y * width + x) * bpp, (y * width + x) * bpp + 3)] };
}
