#!/usr/bin/env bash
# 100 consoles polling payment status every 3 s for a minute, then one poll through the
# console's HTTP client against curl. BENCH_SECONDS shortens the first part for a quick look.
set -euo pipefail
build=${1:-build}
exec "$build/bin/quillomat-bench-backend" --backend "$build/bin/quillomat-devbackend" \
  --seconds "${BENCH_SECONDS:-60}" --consoles 100 --period-ms 3000
