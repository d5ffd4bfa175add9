#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for a bounded time, starting from the
# saved corpus in tests/fuzz/corpus/<target>/ (read only) and collecting new
# inputs in <build>/corpus/<target>/. Prints the executions of each run and
# fails on the first fault; its reproducer is in <build>/artifacts/.
#   usage: run-fuzz.sh <fuzz build folder> [seconds per target] [target...]
set -euo pipefail
build=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_literal_viewer fuzz_literal_harness fuzz_arith_viewer fuzz_arith_harness)
source_dir=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/corpus
mkdir -p "$build/artifacts"

for target in "${targets[@]}"; do
  family=${target%_*}              # fuzz_literal_viewer -> fuzz_literal
  case $family in
    fuzz_literal) max_len=4096 ;;
    *)            max_len=256 ;;
  esac
  mkdir -p "$build/corpus/$target"
  log="$build/$target.log"
  echo "== $target: ${seconds}s"
  if ! "$build/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
        -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$source_dir/$family" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "== $target FAILED; reproducer in $build/artifacts/" >&2
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" | sed 's/^/   /'
  echo "   corpus: $(ls "$build/corpus/$target" | wc -l) new inputs"
done
