#!/usr/bin/env bash
# Columns 98 to 101 are the grid's deepest stretch: long-lived points whose digit
# strings grow to hundreds of digits. Their four outputs were checked once and
# their SHA-256 sums kept beside this script, so that a change that alters any
# byte of them is caught even when it alters the sequential and the parallel walk
# alike (which comparisons of the program with itself cannot see).
#   deep_stretch.sh <pellinor_range> <expected sums> <scratch folder>
set -euo pipefail
range_program=$1 expected=$2 scratch=$3

# Every number of workers must give the same bytes: the sequential walk, two
# workers (columns handed over one by one) and one per processor (empty).
for jobs in 1 2 ""; do
  folder="$scratch/jobs${jobs:-all}"
  rm -rf "$folder" && mkdir -p "$folder"
  status=0
  (cd "$folder" && PELLINOR_JOBS=$jobs "$range_program" 98 102 >stdout.txt 2>stderr.txt) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "PELLINOR_JOBS='$jobs': the walk ended with $status" >&2
    exit 1
  fi
  if ! (cd "$folder" && sha256sum --quiet -c "$expected"); then
    echo "PELLINOR_JOBS='$jobs': outputs differ from the checked ones (kept in $folder)" >&2
    exit 1
  fi
  rm -rf "$folder"
done
echo "columns 98-101: all outputs as checked"
