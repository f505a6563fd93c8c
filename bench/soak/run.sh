#!/usr/bin/env bash
# 1. The console's core against the development backend for SOAK_HOURS (72) simulated hours, with
#    SOAK_JOURNEYS (1000) complete journeys and SOAK_SETTINGS (1000) settings openings: memory
#    slope, descriptors at start and end, starts against payments (bench/soak/SoakRig.h).
# 2. The whole console, window and views, through SOAK_WINDOW_JOURNEYS (1000) journeys: its peak
#    memory after the first 100 against a bare Qt Quick window built the same way, both under the
#    same Xvfb, and how much it grows over the journeys after those 100.
# Usage: run.sh BUILD_DIR.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
"$build/bin/quillomat-bench-soak" --backend "$build/bin/quillomat-devbackend" \
  --hours "${SOAK_HOURS:-72}" --journeys "${SOAK_JOURNEYS:-1000}" --settings "${SOAK_SETTINGS:-1000}"

window=$build/bin/quillomat-bench-soak-window
bare=$build/bin/quillomat-bench-bare
if ! command -v xvfb-run >/dev/null || [ ! -x "$window" ] || [ ! -x "$bare" ]; then
  echo "soak: xvfb-run, $window or $bare is missing; the window's memory after 100 journeys is not measured"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each figure of the window's runs gets the prefix journeys100. or window.: the peak after 100
# journeys is a run of its own, as the high-water mark of a longer run is not the one after 100.
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
  "$window" --backend "$build/bin/quillomat-devbackend" --hours 0 --journeys 100 --settings 0 |
  tee "$work/window.txt" | sed -E 's/^([A-Za-z0-9_.-]+=)/journeys100.\1/'
console_peak=$(sed -n 's/^memory_peak_mib=//p' "$work/window.txt")
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
  "$window" --backend "$build/bin/quillomat-devbackend" --hours 0 --journeys "${SOAK_WINDOW_JOURNEYS:-1000}" \
  --settings 0 --warm-up 100 | sed -E 's/^([A-Za-z0-9_.-]+=)/window.\1/'
# The bare window's high-water mark once it has shown itself and settled.
bare_peak=$(HOME=$work XDG_RUNTIME_DIR=$work xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
  sh -c '"$0" & pid=$!; sleep "${BENCH_SETTLE_SECONDS:-5}"; sed -n "s/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p" /proc/$pid/status; kill $pid' "$bare")
python3 - "$console_peak" "$bare_peak" <<'PY'
import sys
console, bare = float(sys.argv[1]), float(sys.argv[2]) / 1024
print(f"after 100 journeys the console's peak memory is {console:.1f} MiB, a bare Qt Quick window's {bare:.1f} MiB")
print(f"bare.peak_memory_mib={bare:.1f}\njourneys100.peak_memory_ratio_bare={console / bare:.2f}")
PY
