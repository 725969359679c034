#!/usr/bin/env bash
# Runs the scene loader's fuzz target for a bounded time on the real scenes (and every template
# wrapped as a one-object scene). A crash fails the run and leaves its input in
# tests/fuzz/crashes/, where test_fuzz replays it from then on.
# usage: tools/run-fuzz.sh FUZZ_BINARY SECONDS [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$1 seconds=${2:-90} jobs=${3:-1}
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp data/scenes/*.json "$corpus/"
for t in data/templates/*.json; do
  { echo '{"objects": ['; grep -v '^\s*//' "$t"; echo ']}'; } >"$corpus/template-$(basename "$t")"
done
mkdir -p tests/fuzz/crashes
log=$corpus/fuzz.log
fork=()
if [ "$jobs" -gt 1 ]; then fork=(-fork="$jobs"); fi
status=0
env ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 \
    LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -dict=tests/fuzz/scene.dict -artifact_prefix=tests/fuzz/crashes/ \
    "${fork[@]}" \
    "$corpus" tests/fuzz/crashes >"$log" 2>&1 || status=$?
# One process reports its final stats; with -fork the last progress line counts all workers.
runs=$({ grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" || true; } | awk '{s += $2} END {print s + 0}')
if [ "$runs" -eq 0 ]; then
  runs=$({ grep -oE '^#[0-9]+:' "$log" || true; } | tail -1 | tr -dc '0-9')
fi
if [ "$status" -ne 0 ]; then
  tail -60 "$log"
  echo "fuzz: FAILED after $runs cases; the input is in tests/fuzz/crashes/ (commit it with the mend)"
  exit 1
fi
echo "fuzz: $runs cases in ${seconds}s, no crash"
