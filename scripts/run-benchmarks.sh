#!/usr/bin/env bash
# Runs every benchmark program of a build folder in a scratch folder that is removed
# afterwards, so that nothing the decimal code appends (log_zero.txt) lands in the tree.
#   run-benchmarks.sh BENCH_FOLDER
set -euo pipefail
bench_dir=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "Debian's Google Benchmark library is itself built without NDEBUG, so each program"
echo "prints \"Library was built as DEBUG\": that concerns the library's own code, not ours."
cd "$scratch"
for b in "$bench_dir"/bench_*; do
  [ -x "$b" ] && "$b"
done
