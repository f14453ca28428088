// Load shapes wrk cannot make, against a running vask-server (driven by http-core-bench.sh).
//   node http-load.mjs poll <port> <clients> <seconds>
//     every client polls GET /market/config every 2 s on its own kept-alive connection;
//     prints {"clients", "requests", "p50", "p99", "failures"} (milliseconds)
//   node http-load.mjs hold <port> <token> <idle> <streams> <probes>
//     opens <idle> kept-alive connections that then stay silent and <streams> chat streams, and
//     while both are held sends <probes> unrelated requests one after another; prints the
//     probes' p50/p99, the streams' time to first frame p50/p95 and the server's open counts.
import net from 'node:net';

const [mode, portText, ...rest] = process.argv.slice(2);
const port = Number(portText);
const host = '127.0.0.1';

function percentile(values, p) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return Math.round(sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] * 100) / 100;
}

// A kept-alive connection sending one request at a time and reading Content-Length answers.
class Client {
  constructor() {
    this.buffer = Buffer.alloc(0);
    this.waiting = null;
  }
  open() {
    return new Promise((resolve, reject) => {
      this.socket = net.connect({ host, port }, () => resolve(this));
      this.socket.setNoDelay(true);
      this.socket.on('error', (e) => (this.waiting ? this.fail(e) : reject(e)));
      this.socket.on('close', () => this.fail(new Error('closed')));
      this.socket.on('data', (d) => {
        this.buffer = Buffer.concat([this.buffer, d]);
        this.tryFinish();
      });
    });
  }
  fail(e) {
    const w = this.waiting;
    this.waiting = null;
    if (w) w.reject(e);
  }
  tryFinish() {
    if (!this.waiting) return;
    const end = this.buffer.indexOf('\r\n\r\n');
    if (end < 0) return;
    const head = this.buffer.subarray(0, end).toString();
    const length = Number(/content-length: *(\d+)/i.exec(head)?.[1] ?? 0);
    if (this.buffer.length < end + 4 + length) return;
    this.buffer = this.buffer.subarray(end + 4 + length);
    const w = this.waiting;
    this.waiting = null;
    w.resolve(Number(head.slice(9, 12)));
  }
  get(path) {
    return new Promise((resolve, reject) => {
      this.waiting = { resolve, reject };
      this.socket.write(`GET ${path} HTTP/1.1\r\nHost: ${host}:${port}\r\n\r\n`);
    });
  }
  close() {
    this.socket.destroy();
  }
}

async function timed(fn) {
  const start = process.hrtime.bigint();
  const status = await fn();
  return { status, ms: Number(process.hrtime.bigint() - start) / 1e6 };
}

async function poll(clients, seconds) {
  const latencies = [];
  let failures = 0;
  const end = Date.now() + seconds * 1000;
  await Promise.all(
    Array.from({ length: clients }, async (_, i) => {
      // Spread the clients over the 2 s period, as independent pollers would be.
      await new Promise((r) => setTimeout(r, (2000 * i) / clients));
      let c = await new Client().open();
      while (Date.now() < end) {
        const next = Date.now() + 2000;
        try {
          const { status, ms } = await timed(() => c.get('/market/config'));
          if (status === 200) latencies.push(ms);
          else failures++;
        } catch {
          failures++;
          c.close();
          c = await new Client().open();
        }
        await new Promise((r) => setTimeout(r, Math.max(0, next - Date.now())));
      }
      c.close();
    }),
  );
  return { clients, requests: latencies.length, p50: percentile(latencies, 50), p99: percentile(latencies, 99), failures };
}

function openStream(token, text) {
  const body = JSON.stringify({
    messages: [{ role: 'user', content: text }],
    useTools: true,
    useRAG: true,
    mode: 'fast',
    platform: 'vask',
    locale: 'en',
  });
  return new Promise((resolve) => {
    const start = process.hrtime.bigint();
    const socket = net.connect({ host, port }, () => {
      socket.write(
        `POST /chat/stream HTTP/1.1\r\nHost: ${host}:${port}\r\nAuthorization: Bearer ${token}\r\n` +
          `Content-Type: application/json\r\nContent-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`,
      );
    });
    let seen = '';
    let done = false;
    socket.on('data', (d) => {
      if (done) return;
      seen += d.toString();
      if (seen.includes('data: ')) {
        done = true;
        resolve({ socket, ms: Number(process.hrtime.bigint() - start) / 1e6, ok: seen.startsWith('HTTP/1.1 200') });
      }
    });
    socket.on('error', () => !done && ((done = true), resolve({ socket, ms: null, ok: false })));
    socket.on('close', () => !done && ((done = true), resolve({ socket, ms: null, ok: false })));
  });
}

async function hold(token, idle, streams, probes) {
  const idleClients = [];
  for (let i = 0; i < idle; i += 500) {
    const batch = await Promise.all(
      Array.from({ length: Math.min(500, idle - i) }, async () => {
        const c = await new Client().open();
        await c.get('/status/health');
        return c;
      }),
    );
    idleClients.push(...batch);
  }
  const opened = await Promise.all(Array.from({ length: streams }, (_, i) => openStream(token, `Give me a deep analysis of NVDA ${i}`)));
  const ttft = opened.filter((s) => s.ok).map((s) => s.ms);
  const probe = await new Client().open();
  const latencies = [];
  let failures = 0;
  for (let i = 0; i < probes; i++) {
    const { status, ms } = await timed(() => probe.get('/market/config'));
    if (status === 200) latencies.push(ms);
    else failures++;
  }
  const stillOpen = opened.filter((s) => !s.socket.destroyed).length;
  for (const s of opened) s.socket.destroy();
  for (const c of idleClients) c.close();
  probe.close();
  return {
    idle: idleClients.length,
    streamsOpened: ttft.length,
    streamsHeldDuringProbes: stillOpen,
    ttftP50: percentile(ttft, 50),
    ttftP95: percentile(ttft, 95),
    probes: latencies.length,
    probeP50: percentile(latencies, 50),
    probeP99: percentile(latencies, 99),
    failures,
  };
}

const result =
  mode === 'poll'
    ? await poll(Number(rest[0]), Number(rest[1]))
    : await hold(rest[0], Number(rest[1]), Number(rest[2]), Number(rest[3]));
console.log(JSON.stringify(result));
process.exit(0);
