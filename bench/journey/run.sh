#!/usr/bin/env bash
# 20 payments marked paid at a random moment of the 3 s poll period: time until the completion
# page is pushed. BENCH_RUNS and BENCH_PERIOD_MS change the defaults for a quick look.
set -euo pipefail
build=${1:-build}
exec "$build/bin/quillomat-bench-paid" "${BENCH_RUNS:-20}" "${BENCH_PERIOD_MS:-3000}"
