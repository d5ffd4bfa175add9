#!/bin/bash
# A study as 4 shards on the private Slurm of tests/slurm/cluster.sh (two hosts
# of 2 processors, a task of 1 processor each) against the same study in one run
# with --jobs 4, in interleaved pairs: the seconds from submission to the merged
# study, the one run's, their medians, and the shards' own times. Each merged
# study is compared with its one run byte for byte.
#   bench/slurm_shards.sh [build folder] [pairs]   (default: build 3)
set -euo pipefail

build=${1:-build}
pairs=${2:-3}
study_program=$(realpath "$build/study/pellinor-study")
cluster=$(realpath "$(dirname "$0")/../tests/slurm/cluster.sh")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pellinor-slurm-shards.XXXXXX")
study=(--center -0.7436438870371587,0.1318259042053119 --pitch 1e-14 --grid 100x50 --rounds 3000)

bash "$cluster" start "$scratch/cluster" 2
trap 'bash "$cluster" stop "$scratch/cluster"; rm -rf "$scratch"' EXIT
. "$scratch/cluster/env"
cd "$scratch"

seconds_since() { awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

one_times=() slurm_times=()
for n in $(seq "$pairs"); do
  start=$(date +%s.%N)
  "$study_program" "${study[@]}" --jobs 4 --out "one$n" >/dev/null
  one_times+=("$(seconds_since "$start")")
  start=$(date +%s.%N)
  "$study_program" "${study[@]}" --slurm 4 --out "slurm$n" >/dev/null
  merge=$(awk '$1 == "merge" { print $2 }' "slurm$n/jobs.txt")
  until scontrol show job --oneliner "$merge" | grep -qE 'JobState=(COMPLETED|FAILED|CANCELLED|TIMEOUT)'; do
    sleep 0.1
  done
  slurm_times+=("$(seconds_since "$start")")
  for f in study.json points.csv; do cmp "one$n/$f" "slurm$n/study/$f"; done
  echo "pair $n: one run ${one_times[-1]} s, 4 shards on Slurm ${slurm_times[-1]} s;" \
       "shards $(grep -o '"host": "[^"]*", "wall_seconds": [0-9.]*' "slurm$n/study/timing.json" |
                 sed 's/"host": "\([^"]*\)", "wall_seconds": \([0-9.]*\)/\2 s on \1/' | paste -sd, -)"
done
echo "median: one run $(printf '%s\n' "${one_times[@]}" | median) s," \
     "4 shards on Slurm $(printf '%s\n' "${slurm_times[@]}" | median) s"
