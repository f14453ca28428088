#!/usr/bin/env bash
# Load test of the reference server with wrk: GET /auth/me and GET /stocks/quote/{symbol} on
# loopback. Starts vask-server on a free port with a throw-away data folder, signs up a user, runs
# wrk with the bearer header for a few seconds per endpoint, prints requests/s and p99, and stops
# the server. GET /__test/health (no storage, no market) runs first as the floor of the HTTP layer;
# the last column is each endpoint's throughput as a share of it, which moves less than the raw
# figures when the machine is busy with other work.
#   server/bench/wrk-bench.sh [path/to/vask-server]
# Environment: DURATION (default 5s), THREADS (2), CONNECTIONS (32), SYMBOL (AAPL).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="${1:-}"
if [ -z "$bin" ]; then
  for candidate in "$here/../vask-server" "$here/../../build-test/server/vask-server" "$here/../../build/server/vask-server"; do
    if [ -x "$candidate" ]; then bin="$candidate"; break; fi
  done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "vask-server not found; build it or pass its path" >&2; exit 2; }
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 2; }
command -v curl >/dev/null || { echo "curl is not installed" >&2; exit 2; }

DURATION="${DURATION:-5s}"
THREADS="${THREADS:-2}"
CONNECTIONS="${CONNECTIONS:-32}"
SYMBOL="${SYMBOL:-AAPL}"

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Rate limits would answer 429 to a load test: lift them for this throw-away instance only.
mkdir -p "$work/data"
cat >"$work/data/config.json" <<'JSON'
{ "rateLimits": { "read": { "capacity": 1e9, "refillPerSecond": 1e9 },
                  "auth": { "capacity": 1e9, "refillPerSecond": 1e9 } } }
JSON

"$bin" --port 0 --host 127.0.0.1 --data-dir "$work/data" --seed 42 --test-hooks 2>"$work/server.log" &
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

token="$(curl -sf -X POST "$base/auth/register" -H 'Content-Type: application/json' \
  -d '{"email":"bench@example.com","password":"bench-password"}' | sed -E 's/.*"accessToken":"([^"]+)".*/\1/')"
[ -n "$token" ] || { echo "could not register the benchmark user" >&2; exit 1; }

cat >"$work/bearer.lua" <<'LUA'
wrk.headers["Authorization"] = "Bearer " .. os.getenv("VASK_TOKEN")
wrk.headers["X-Client"] = "vask-desktop"
LUA

floor=""
run() { # run <label> <path>
  local out
  out="$(VASK_TOKEN="$token" wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$work/bearer.lua" "$base$2")"
  local rps p99 errors share
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  [ -n "$floor" ] || floor="$rps"
  share="$(awk -v a="$rps" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-28s %12s req/s   p99 %8s   non-2xx %-6s  x%s of floor\n' "$1" "$rps" "$p99" "${errors:-0}" "$share"
}

echo "vask-server wrk benchmark: $THREADS threads, $CONNECTIONS connections, $DURATION per endpoint ($(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg))"
run "GET /__test/health (floor)" "/__test/health"
run "GET /auth/me" "/auth/me"
run "GET /stocks/quote/$SYMBOL" "/stocks/quote/$SYMBOL"
