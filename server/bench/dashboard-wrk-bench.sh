#!/usr/bin/env bash
# Load test of the dashboard's market routes with wrk, the server held to two cores. Starts
# vask-server on a free loopback port with a throw-away data folder (rate limits lifted), its
# clock shifted into a New York session (OFFSET, so prices move with every request as they do for
# a user), pins it to SERVER_CPUS with taskset and wrk to WRK_CPUS, and prints requests/s, p50 and
# p99 per endpoint. GET /__test/health (no market) is the floor of the HTTP layer and
# GET /stocks/quote/AAPL (one quote) the baseline; the last column is throughput as a share of the
# floor, which moves less than the raw figures when the machine is busy with other work.
#   server/bench/dashboard-wrk-bench.sh [path/to/vask-server]
# Environment: DURATION (5s), THREADS (2), CONNECTIONS (8), SERVER_CPUS (0,1), WRK_CPUS (2,3),
# OFFSET (the clock shift, default one that lands in the US session), RUNS (1).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="${1:-}"
if [ -z "$bin" ]; then
  for candidate in "$here/../vask-server" "$here/../../build-test/server/vask-server" "$here/../../build/server/vask-server"; do
    if [ -x "$candidate" ]; then bin="$candidate"; break; fi
  done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "vask-server not found; build it or pass its path" >&2; exit 2; }
for tool in wrk curl taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

DURATION="${DURATION:-5s}"
THREADS="${THREADS:-2}"
CONNECTIONS="${CONNECTIONS:-8}"
SERVER_CPUS="${SERVER_CPUS:-0,1}"
WRK_CPUS="${WRK_CPUS:-2,3}"
RUNS="${RUNS:-1}"
# Shift the wall clock so that "now" is 16:00 UTC today: mid-session in New York all year.
if [ -z "${OFFSET:-}" ]; then
  now_s="$(date -u +%s)"
  target_s="$(date -u -d "$(date -u +%F) 16:00:00" +%s)"
  OFFSET="$(( target_s - now_s ))s"
  case "$OFFSET" in -*) ;; *) OFFSET="+$OFFSET" ;; esac
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data"
cat >"$work/data/config.json" <<'JSON'
{ "rateLimits": { "read": { "capacity": 1e9, "refillPerSecond": 1e9 } } }
JSON

taskset -c "$SERVER_CPUS" "$bin" --port 0 --host 127.0.0.1 --data-dir "$work/data" --seed 42 --test-hooks \
  --clock "offset:$OFFSET" 2>"$work/server.log" &
pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(grep -o '"event":"listening"[^}]*"port":[0-9]*' "$work/server.log" 2>/dev/null | grep -o '[0-9]*$' || true)"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
base="http://127.0.0.1:$port"
curl -sf "$base/dashboard/market-overview" >/dev/null  # the day's history, once

floor=""
run() { # run <label> <path>
  local out rps p50 p99 errors share
  out="$(taskset -c "$WRK_CPUS" wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --timeout 30s --latency "$base$2")"
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  [ -n "$floor" ] || floor="$rps"
  share="$(awk -v a="$rps" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-40s %10s req/s   p50 %8s   p99 %8s   non-2xx %-5s x%s of floor\n' "$1" "$rps" "$p50" "$p99" "${errors:-0}" "$share"
}

echo "dashboard wrk benchmark: server on CPUs $SERVER_CPUS, wrk on $WRK_CPUS, $THREADS threads, $CONNECTIONS connections, $DURATION per endpoint, clock offset $OFFSET (load $(cut -d' ' -f1 /proc/loadavg))"
for r in $(seq 1 "$RUNS"); do
  [ "$RUNS" -gt 1 ] && echo "run $r"
  floor=""
  run "GET /__test/health (floor)" "/__test/health"
  run "GET /stocks/quote/AAPL (baseline)" "/stocks/quote/AAPL"
  run "GET /dashboard/prices" "/dashboard/prices"
  run "GET /heatmap/sector?market=sp500" "/heatmap/sector?market=sp500"
  run "GET /dashboard/market-overview" "/dashboard/market-overview"
  run "GET /macro/dashboard" "/macro/dashboard"
done
