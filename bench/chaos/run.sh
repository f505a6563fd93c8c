#!/usr/bin/env bash
# Customers, SIGKILLs and backend faults against the console for CHAOS_JOURNEYS (1000) journeys
# with at least CHAOS_KILLS (200) kills, then the ledger of every paid order (bench/chaos/ChaosRig.h).
# Fails when a paid order was lost, a machine started unpaid or stayed running at the backend.
# Usage: run.sh BUILD_DIR.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
exec "$build/bin/quillomat-bench-chaos" --backend "$build/bin/quillomat-devbackend" --console "$build/bin/chaos_console" \
  --journeys "${CHAOS_JOURNEYS:-1000}" --kills "${CHAOS_KILLS:-200}" --seed "${CHAOS_SEED:-1}"
