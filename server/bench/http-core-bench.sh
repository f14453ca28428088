#!/usr/bin/env bash
# The HTTP core in one run, as ratios against baselines measured alongside:
#  1. requests per server CPU-second for GET /stocks/quote/AAPL and GET /assets/search against a
#     trivial Beast program answering a fixed JSON body (wrk; CPU from /proc/<pid>/stat);
#  2. 100 clients polling every 2 s against 10 (p99 ratio), on the Beast core and on cpp-httplib;
#  3. idle kept-alive connections and chat streams held on one instance while an unrelated
#     request is timed (p99), the streams' time to first frame (p95) and the server's RSS.
#   server/bench/http-core-bench.sh [build dir]
# Environment: DURATION (wrk seconds, default 5), POLL_SECONDS (20), IDLE (10000), STREAMS (1000).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-}"
if [ -z "$build" ]; then
  for candidate in "$here/.." "$here/../../build-test/server" "$here/../../build/server"; do
    if [ -x "$candidate/vask-server" ]; then build="$candidate"; break; fi
  done
fi
bin="$build/vask-server"
trivial="$build/bench-tools/vask_trivial_beast"
load="$here/http-load.mjs"
[ -f "$load" ] || load="$here/../../server/bench/http-load.mjs"
[ -x "$bin" ] && [ -x "$trivial" ] || { echo "vask-server or vask_trivial_beast not built (build dir: $build)" >&2; exit 2; }
command -v wrk >/dev/null && command -v node >/dev/null || { echo "needs wrk and node" >&2; exit 2; }

DURATION="${DURATION:-5}"
POLL_SECONDS="${POLL_SECONDS:-20}"
IDLE="${IDLE:-10000}"
STREAMS="${STREAMS:-1000}"
ticks="$(getconf CLK_TCK)"
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# start_server <core> <name> <threads>: a throw-away instance without rate limits or connection caps; sets $pid $port.
start_server() {
  mkdir -p "$work/$2"
  cat >"$work/$2/config.json" <<JSON
{ "rateLimits": { "read": { "capacity": 1e9, "refillPerSecond": 1e9 }, "write": { "capacity": 1e9, "refillPerSecond": 1e9 },
                  "auth": { "capacity": 1e9, "refillPerSecond": 1e9 } },
  "maxConnections": 30000, "maxConnectionsPerAddress": 30000, "maxStreamsPerUser": 5000, "threads": $3 }
JSON
  "$bin" --port 0 --data-dir "$work/$2" --test-hooks --http-core "$1" 2>"$work/$2.log" &
  pid=$!
  pids+=("$pid")
  port=""
  for _ in $(seq 1 100); do
    port="$(grep -o '"event":"listening"[^}]*"port":[0-9]*' "$work/$2.log" 2>/dev/null | grep -o '[0-9]*$' || true)"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$work/$2.log" >&2; exit 1; }
}

# per_cpu_second <pid> <url>: wrk for DURATION seconds; prints requests per CPU-second of <pid>.
per_cpu_second() {
  local before after out requests
  before="$(cpu_ticks "$1")"
  out="$(wrk -t2 -c32 -d"${DURATION}s" "$2")"
  after="$(cpu_ticks "$1")"
  requests="$(awk '/requests in/ {print $1}' <<<"$out")"
  awk -v r="$requests" -v t="$((after - before))" -v hz="$ticks" 'BEGIN { printf "%.0f", r / (t / hz) }'
}

echo "HTTP core benchmark ($(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg))"

"$trivial" 0 >"$work/trivial.port" &
tpid=$!
pids+=("$tpid")
for _ in $(seq 1 50); do [ -s "$work/trivial.port" ] && break; sleep 0.1; done
base="$(per_cpu_second "$tpid" "http://127.0.0.1:$(cat "$work/trivial.port")/")"
printf '%-44s %10s req/CPU-s   1.00x\n' "trivial Beast, fixed JSON (baseline)" "$base"

for core in beast httplib; do
  # cpp-httplib with the 64 threads it always had (one per connection); the Beast core's default pool.
  if [ "$core" = beast ]; then start_server beast beast "${BENCH_THREADS:-16}"; else start_server httplib httplib 64; fi
  for path in /stocks/quote/AAPL "/assets/search?q=bank"; do
    r="$(per_cpu_second "$pid" "http://127.0.0.1:$port$path")"
    printf '%-44s %10s req/CPU-s   %sx\n' "$core: GET $path" "$r" "$(awk -v a="$r" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
  done
  p10="$(node "$load" poll "$port" 10 "$POLL_SECONDS")"
  p100="$(node "$load" poll "$port" 100 "$POLL_SECONDS")"
  echo "$core: polling, 10 clients  $p10"
  echo "$core: polling, 100 clients $p100"
  node -e 'const [a,b]=process.argv.slice(1).map(JSON.parse); console.log(`'"$core"': p99 100 vs 10 clients: ${(b.p99/a.p99).toFixed(2)}x, failures ${b.failures}`)' "$p10" "$p100"
  if [ "$core" = beast ]; then
    token="$(curl -sf -X POST "http://127.0.0.1:$port/auth/register" -H 'Content-Type: application/json' \
      -d '{"email":"bench@example.com","password":"bench-password"}' | sed -E 's/.*"accessToken":"([^"]+)".*/\1/')"
    # Paced answers keep every stream open while the probes run.
    curl -sf -X POST "http://127.0.0.1:$port/__test/chat/settings" -H 'Content-Type: application/json' -d '{"pieceDelayMs":200}' >/dev/null
    rss_before="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
    held="$(node "$load" hold "$port" "$token" "$IDLE" "$STREAMS" 500)"
    echo "beast: $IDLE idle + $STREAMS streams held: $held"
    echo "beast: RSS before ${rss_before} KiB, peak $(awk '/VmHWM/ {print $2}' "/proc/$pid/status") KiB"
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
done
