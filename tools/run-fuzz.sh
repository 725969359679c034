#!/usr/bin/env bash
# Runs the fuzz targets for a bounded time in all, each on its seeds: the scene loader on the
# real scenes (and every template wrapped as a one-object scene) for half of it, the recording
# reader on the test timelines for 3/10, the saved store's values for the rest. A crash fails
# the run and leaves its input in the target's crash folder (tests/fuzz/crashes*), where the
# tests replay it from then on.
# usage: tools/run-fuzz.sh FUZZ_BUILD_DIR SECONDS [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=${2:-90} jobs=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/scene" "$work/input" "$work/store"
cp data/scenes/*.json "$work/scene/"
for t in data/templates/*.json; do
  { echo '{"objects": ['; grep -v '^\s*//' "$t"; echo ']}'; } >"$work/scene/template-$(basename "$t")"
done
cp tests/flows/*.jsonl tests/flows/*.input tests/app/*.jsonl tests/fuzz/seeds-input/* "$work/input/"
cp tests/fuzz/seeds-store/* "$work/store/"

fork=()
if [ "$jobs" -gt 1 ]; then fork=(-fork="$jobs"); fi
failed=0
# target, share of the time in tenths, dictionary, crash folder
run() {
  local target=$1 tenths=$2 dict=$3 crashes=$4
  local secs=$((seconds * tenths / 10)) log=$work/$target.log status=0
  [ "$secs" -ge 1 ] || secs=1
  mkdir -p "$crashes"
  env ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 \
      LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz_$target" -max_total_time="$secs" -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -dict="$dict" -artifact_prefix="$crashes/" \
      "${fork[@]}" \
      "$work/${target}" "$crashes" >"$log" 2>&1 || status=$?
  # One process reports its final stats; with -fork the last progress line counts all workers.
  local runs
  runs=$({ grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" || true; } | awk '{s += $2} END {print s + 0}')
  if [ "$runs" -eq 0 ]; then
    runs=$({ grep -oE '^#[0-9]+:' "$log" || true; } | tail -1 | tr -dc '0-9')
  fi
  if [ "$status" -ne 0 ]; then
    tail -60 "$log"
    echo "fuzz $target: FAILED after ${runs:-0} cases; the input is in $crashes/ (commit it with the mend)"
    failed=1
  else
    echo "fuzz $target: ${runs:-0} cases in ${secs}s, no crash"
  fi
}
run scene 5 tests/fuzz/scene.dict tests/fuzz/crashes
run input 3 tests/fuzz/input.dict tests/fuzz/crashes-input
run store 2 tests/fuzz/store.dict tests/fuzz/crashes-store
exit "$failed"
