#!/usr/bin/env bash
# Adds to the saved corpus tests/fuzz/corpus/<family>/ the inputs that a fuzz
# run collected in <build>/corpus/<target>/ and that reach code edges the saved
# corpus does not (libFuzzer's -merge=1, counting edges only, so the corpus
# stays small). Both variants of each family are merged in turn.
#   usage: fuzz-merge.sh <fuzz build folder>
set -euo pipefail
build=$1
saved=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/corpus

for family in fuzz_literal fuzz_arith; do
  before=$(ls "$saved/$family" | wc -l)
  for variant in harness viewer; do
    found=()
    for v in harness viewer; do
      [ -d "$build/corpus/${family}_$v" ] && found+=("$build/corpus/${family}_$v")
    done
    [ ${#found[@]} -eq 0 ] && continue
    "$build/${family}_$variant" -merge=1 -use_counters=0 -rss_limit_mb=4096 \
      "$saved/$family" "${found[@]}" >"$build/${family}_$variant.merge.log" 2>&1
  done
  echo "$family: $before -> $(ls "$saved/$family" | wc -l) inputs"
done
