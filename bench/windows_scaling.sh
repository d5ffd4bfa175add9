#!/usr/bin/env bash
# The Windows programs' worker scaling under Wine: Pellinor.exe's whole run
# (from column 22) and one headless Quorvane.exe pass, each with one worker
# (PELLINOR_JOBS=1, QUORVANE_JOBS=1) and with the default (one per processor),
# in interleaved pairs; prints every pair, the medians and the load average,
# and ends with status 1 when the default's median is slower than one
# worker's (or a run fails), so that a lock that serialises the workers again
# shows as a failure without any timed threshold.
#   windows_scaling.sh WINDOWS_BUILD [PAIRS]   (default: 1 pair)
set -euo pipefail
win_build=$(realpath "$1")
pairs=${2:-1}
here=$(dirname "$(realpath "$0")")
# shellcheck source=../scripts/windows-wine.sh
source "$here/../scripts/windows-wine.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows-scaling.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Seconds (two decimals) of one run of a program under Wine in the scratch
# folder, standard output into $1, its files removed afterwards; a run that
# fails ends the script.
timed() {
  local out=$1 start end status=0
  shift
  start=$EPOCHREALTIME
  (cd "$scratch" && env "$@" </dev/null >"$out" 2>"$scratch/stderr.txt") || status=$?
  end=$EPOCHREALTIME
  if [ "$status" -ne 0 ]; then
    echo "windows-scaling: $* ended with status $status:" >&2
    head -n 5 "$scratch/stderr.txt" >&2
    exit 1
  fi
  rm -f "$scratch"/*.txt "$scratch"/*.png
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
# One program's pairs: NAME, the jobs variable, where standard output goes,
# then its command line.
scaling() {
  local name=$1 variable=$2 out=$3
  shift 3
  local one all ones=() alls=()
  for _ in $(seq 1 "$pairs"); do
    one=$(timed "$out" "$variable=1" "$wine" "$@")
    all=$(timed "$out" "$variable=" "$wine" "$@")
    ones+=("$one")
    alls+=("$all")
    echo "windows-scaling: $name: 1 worker $one s, default $all s (load $(cut -d' ' -f1 /proc/loadavg))"
  done
  one=$(printf '%s\n' "${ones[@]}" | median)
  all=$(printf '%s\n' "${alls[@]}" | median)
  echo "windows-scaling: $name: medians of $pairs: 1 worker $one s, default $all s," \
       "$(awk -v o="$one" -v a="$all" 'BEGIN { printf "%.1f", o / a }') x"
  if awk -v o="$one" -v a="$all" 'BEGIN { exit !(a > o) }'; then
    echo "windows-scaling: FAIL $name is slower with the default workers than with one"
    status=1
  fi
}

echo "windows-scaling: $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg)"
# Pellinor's standard output kept as `make run` keeps it; Quorvane's trace
# discarded as `make viewer` discards it.
scaling "Pellinor whole run" PELLINOR_JOBS "$scratch/stdout.txt" "$win_build/harness/Pellinor.exe"
scaling "Quorvane --headless" QUORVANE_JOBS /dev/null "$win_build/viewer/Quorvane.exe" --headless pass.png
exit "$status"
