#!/usr/bin/env bash
# A study timed beside its yardstick (bench/study_yardstick: Arb's plain loop
# over the same grid and rounds), interleaved, REPEAT times each:
#   the study on one processor (taskset, --jobs 1), on all, and the yardstick.
#   bash bench/study_ratio.sh BUILD [study options...]
set -euo pipefail
build=$1
shift
repeat=${REPEAT:-3}
cpu=${STUDY_CPU:-0}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
seconds() { # command... -> wall seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
one=() all=() yard=()
for n in $(seq "$repeat"); do
  rm -rf "$scratch/one" "$scratch/all"
  yard+=("$(seconds taskset -c "$cpu" "$build/bench/study_yardstick" "$@")")
  one+=("$(seconds taskset -c "$cpu" "$build/study/pellinor-study" --jobs 1 --out "$scratch/one" "$@")")
  all+=("$(seconds "$build/study/pellinor-study" --out "$scratch/all" "$@")")
  cmp -s "$scratch/one/points.csv" "$scratch/all/points.csv" || { echo "points.csv differs between 1 and all jobs" >&2; exit 1; }
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
y=$(median "${yard[@]}") o=$(median "${one[@]}") a=$(median "${all[@]}")
printf 'yardstick %.2f s; study on one processor %.2f s (%.2f x); on all %d processors %.2f s (%.3f x); load %s\n' \
  "$y" "$o" "$(echo "$o / $y" | bc -l)" "$(nproc)" "$a" "$(echo "$a / $y" | bc -l)" "$(cut -d' ' -f1-3 /proc/loadavg)"
