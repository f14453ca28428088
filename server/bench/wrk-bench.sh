#!/usr/bin/env bash
# Load test of the reference server with wrk: GET /auth/me and GET /stocks/quote/{symbol} on
# loopback. Starts vask-server on a free port with a throw-away data folder, signs up a user, runs
# wrk with the bearer header for a few seconds per endpoint, prints requests/s and p99, and stops
# the server. GET /__test/health (no storage, no market) runs first as the floor of the HTTP layer;
# the last column is each endpoint's throughput as a share of it, which moves less than the raw
# figures when the machine is busy with other work.
# With WEB_ROOT set to a built web UI (web/dist), it also serves that folder and fetches index.html
# and the largest script under assets/ the way a browser does (Accept-Encoding with br).
#   server/bench/wrk-bench.sh [path/to/vask-server]
# Environment: DURATION (default 5s), THREADS (2), CONNECTIONS (32), SYMBOL (AAPL), WEB_ROOT, ASSET_ROUTES.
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
WEB_ROOT="${WEB_ROOT:-}"
web_args=()
if [ -n "$WEB_ROOT" ]; then
  [ -f "$WEB_ROOT/index.html" ] || { echo "WEB_ROOT has no index.html: $WEB_ROOT" >&2; exit 2; }
  web_args=(--web-root "$WEB_ROOT")
fi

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

"$bin" --port 0 --host 127.0.0.1 --data-dir "$work/data" --seed 42 --test-hooks "${web_args[@]}" 2>"$work/server.log" &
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

cat >"$work/browser.lua" <<'LUA'
wrk.headers["Accept"] = "*/*"
wrk.headers["Accept-Encoding"] = "gzip, deflate, br"
LUA

floor=""
run() { # run <label> <path> [lua script]
  local out
  # A long timeout: a slow answer should count in the latency, not vanish as a socket error.
  out="$(VASK_TOKEN="$token" wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --timeout 30s --latency \
    -s "${3:-$work/bearer.lua}" "$base$2")"
  local rps p50 p99 errors share
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  [ -n "$floor" ] || floor="$rps"
  share="$(awk -v a="$rps" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-52s %12s req/s   p50 %8s   p99 %8s   non-2xx %-6s  x%s of floor\n' \
    "$1" "$rps" "$p50" "$p99" "${errors:-0}" "$share"
}

echo "vask-server wrk benchmark: $THREADS threads, $CONNECTIONS connections, $DURATION per endpoint ($(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg))"
run "GET /__test/health (floor)" "/__test/health"
run "GET /auth/me" "/auth/me"
run "GET /stocks/quote/$SYMBOL" "/stocks/quote/$SYMBOL"

# The asset panel's heavier reads (ASSET_ROUTES=1): one instant of the market each.
if [ -n "${ASSET_ROUTES:-}" ]; then
  run "GET /stocks/bars?symbol=$SYMBOL&range=3M" "/stocks/bars?symbol=$SYMBOL&range=3M"
  run "GET /crypto/bars (1Day, 3 months)" "/crypto/bars?symbol=BTC-USD&timeframe=1Day"
  run "GET /stocks/technical-summary?symbol=$SYMBOL" "/stocks/technical-summary?symbol=$SYMBOL"
  run "GET /stocks/market-structure/$SYMBOL" "/stocks/market-structure/$SYMBOL?type=stock"
  run "GET /stocks/$SYMBOL/options-chain" "/stocks/$SYMBOL/options-chain"
  run "GET /stocks/fundamentals/$SYMBOL" "/stocks/fundamentals/$SYMBOL"
fi

if [ -n "$WEB_ROOT" ]; then
  largest="$(find "$WEB_ROOT/assets" -name '*.js' -printf '%s %P\n' | sort -n | tail -n 1 | cut -d' ' -f2)"
  for path in /index.html "/assets/$largest"; do
    encoding="$(curl -s -o /dev/null -D - -H 'Accept-Encoding: gzip, deflate, br' "$base$path" |
      awk -F': ' 'tolower($1) == "content-encoding" {print $2}' | tr -d '\r')"
    [ "$encoding" = "br" ] || { echo "$path was not served with Brotli (Content-Encoding: $encoding)" >&2; exit 1; }
    run "GET $path (br, $(stat -c %s "$WEB_ROOT$path") B)" "$path" "$work/browser.lua"
  done
fi
