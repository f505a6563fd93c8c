#!/usr/bin/env bash
# Start-up to first frame, peak memory and idle CPU of the console against a bare Qt Quick
# window built the same way, both under the same Xvfb, printed with their ratios.
# Usage: run.sh BUILD_DIR. Knobs: BENCH_RUNS, BENCH_IDLE_SECONDS, BENCH_SETTLE_SECONDS, and
# BENCH_CONSOLE / BENCH_BACKEND to take those two executables from another build of the same type.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
bare=$build/bin/quillomat-bench-bare
console=${BENCH_CONSOLE:-$build/bin/quillomat}
backend=${BENCH_BACKEND:-$build/bin/quillomat-devbackend}

for tool in Xvfb xvfb-run python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "startup: $tool is missing (scripts/install-deps installs it); skipped"
    exit 0
  fi
done
if [ ! -x "$bare" ]; then
  echo "startup: $bare is not built; skipped"
  exit 0
fi

programs=("bare=$bare")
if [ -x "$console" ]; then
  programs+=("console=$console")
else
  echo "startup: $console is not built; measuring the bare window alone"
fi

work=$(mktemp -d)
backend_pid=
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The console idles on its home screen as in the shop: registered with a backend that answers.
# Start the development backend unless something already listens on the console's port.
if [ -x "$console" ] && [ -x "$backend" ]; then
  if (exec 3<>/dev/tcp/127.0.0.1/8081) 2>/dev/null; then
    echo "startup: a backend already listens on 127.0.0.1:8081; the console uses it"
  else
    "$backend" serve --db "$work/backend.sqlite" --seed-demo >"$work/backend.log" 2>&1 &
    backend_pid=$!
    for _ in $(seq 50); do
      (exec 3<>/dev/tcp/127.0.0.1/8081) 2>/dev/null && break
      sleep 0.1
    done
  fi
fi

# A black root window, so the first frame of either program is the first light on screen.
xvfb-run -a -s "-screen 0 1280x800x24 -br -nolisten tcp" python3 "$here/measure.py" "${programs[@]}"
