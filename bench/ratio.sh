#!/bin/bash
# Pellinor's whole run from column 22 against the GMP-rational baseline: runs
# bench_gmp_rational_grid (the bare exact iteration of the same grid), then
# Pellinor on all processors, then Pellinor on one processor (taskset -c 0,
# PELLINOR_JOBS=1), each run in a scratch folder whose logs (some 1.2 GB) are
# removed afterwards, and prints the three times and the two ratios.
#   bench/ratio.sh [build folder]   (default: build)
set -euo pipefail

build=${1:-build}
pellinor=$(realpath "$build/harness/Pellinor")
baseline=$(realpath "$build/bench/bench_gmp_rational_grid")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pellinor-ratio.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Wall-clock seconds of the command given, run in the scratch folder with
# standard input empty and standard output thrown away; the logs go after it.
timed_run() {
  local start end
  start=$(date +%s.%N)
  (cd "$scratch" && "$@" </dev/null >/dev/null)
  end=$(date +%s.%N)
  rm -f "$scratch"/log.txt "$scratch"/log_zero.txt
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

base=$(cd "$scratch" && "$baseline" --benchmark_format=json 2>/dev/null |
       sed -n 's/.*"real_time": *\([0-9.eE+-]*\).*/\1/p' | head -1)
base=$(awk -v t="$base" 'BEGIN { printf "%.2f", t }')
all=$(timed_run "$pellinor")
one=$(timed_run env PELLINOR_JOBS=1 taskset -c 0 "$pellinor")

printf 'baseline (bench_gmp_rational_grid): %s s\n' "$base"
printf 'Pellinor, all %s processors:        %s s  (%s x baseline)\n' "$(nproc)" "$all" \
       "$(awk -v a="$all" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
printf 'Pellinor, one processor:            %s s  (%s x baseline)\n' "$one" \
       "$(awk -v a="$one" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
