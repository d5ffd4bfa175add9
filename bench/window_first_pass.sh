#!/usr/bin/env bash
# Times Quorvane in its window, on a private Xvfb server: from launch to the
# last pixel of the first pass (the end line of pixel (499, 249) in log.txt),
# with the allocation trace discarded as `make viewer` discards it.
#
#   window_first_pass.sh QUORVANE [RUNS]
set -u
quorvane=$(realpath "$1")
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'bash "$here/../tests/shell/xvfb.sh" stop "$work/x" >/dev/null 2>&1; rm -rf "$work"' EXIT
bash "$here/../tests/shell/xvfb.sh" start "$work/x" >/dev/null || { echo "no Xvfb" >&2; exit 1; }
export DISPLAY=$(cat "$work/x/display")

for run in $(seq 1 "$runs"); do
  dir="$work/run$run"
  mkdir -p "$dir"
  start=$(date +%s.%N)
  (cd "$dir" && exec "$quorvane" >/dev/null 2>"$dir/stderr.txt") &
  pid=$!
  # The pass writes a column's lines when the column is done: the last one
  # holds the pass's last pixel.
  until tail -c 4000 "$dir/log.txt" 2>/dev/null | grep -q "^(i,j)(499 249)$" && tail -n 1 "$dir/log.txt" | grep -q "^ Iterate"; do
    kill -0 "$pid" 2>/dev/null || { echo "Quorvane ended early" >&2; cat "$dir/stderr.txt" >&2; exit 1; }
    sleep 0.02
  done
  end=$(date +%s.%N)
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "run $run: launch to last pixel of the first pass $(echo "$end - $start" | bc) s"
done
