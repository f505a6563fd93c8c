#!/usr/bin/env bash
# Runs every libFuzzer target for FUZZ_SECONDS (60) each and prints its executions per second and
# in all.
# Builds the targets first in their own clang folder (FUZZ_BUILD, build-fuzz beside the source
# tree's build folder). New inputs land in FUZZ_BUILD/corpus/<target>; after a run without a crash
# those that reach code the stored corpus does not are merged into bench/fuzz/corpus/<target>/
# (libFuzzer's -merge=1), which the corpus tests of `make test` replay: commit them. A crash is
# written to FUZZ_BUILD/crashes/ and ends the run: minimise it (see bench/README.md), keep it in
# bench/fuzz/corpus/<target>/ and fix it.
# Usage: run.sh [BUILD_DIR] [TARGET...]. BUILD_DIR is only used to place build-fuzz beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${1:-build}
shift || true
fuzz_build=${FUZZ_BUILD:-$(dirname "$build")/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 is missing (scripts/install-deps installs it); skipped"
  exit 0
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  read -r -a targets < <(sed -n 's/^set(QUILLOMAT_FUZZ_TARGETS \(.*\))$/\1/p' "$here/targets.cmake")
fi

# -O1 with line tables: the sanitizers' usual choice, quick to build, readable stacks; asserts on.
cmake -S "$source_dir" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILLOMAT_CORE_ONLY=ON -DQUILLOMAT_FUZZ=ON >/dev/null
cmake --build "$fuzz_build" --target "${targets[@]/#/fuzz_}" >/dev/null

mkdir -p "$fuzz_build/crashes"
status=0
for name in "${targets[@]}"; do
  work=$fuzz_build/corpus/$name
  mkdir -p "$work"
  log=$fuzz_build/fuzz_$name.log
  stored=$here/corpus/$name
  # New inputs go to the work folder while the fuzzer runs; the stored corpus is only read.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$fuzz_build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$fuzz_build/crashes/$name-" -print_final_stats=1 \
      "$work" "$stored" >"$log" 2>&1 \
    && before=$(ls "$stored" | wc -l) \
    && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$fuzz_build/bin/fuzz_$name" -merge=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$fuzz_build/crashes/$name-" "$stored" "$work" >>"$log" 2>&1; then
    # The fuzzing run's count, the first in the log (the merge follows it).
    runs=$(sed -n '0,/^stat::number_of_executed_units:/s/^stat::number_of_executed_units: *//p' "$log")
    added=$(( $(ls "$stored" | wc -l) - before ))
    echo "$name: $runs executions in ${seconds} s, corpus $(ls "$work" | wc -l) inputs, $added merged into $stored"
    echo "$name.execs_per_s=$(( runs / seconds ))"
    echo "$name.executions=$runs"
  else
    echo "$name: FAILED, see $log and $fuzz_build/crashes/"
    tail -30 "$log"
    status=1
  fi
done
exit $status
