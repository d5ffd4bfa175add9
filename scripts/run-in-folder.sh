#!/usr/bin/env bash
# Runs one of the programs in a folder of its own and says afterwards where its files are.
#   run-in-folder.sh NAME OUT_ROOT OUT PROGRAM [ARGS...]
# NAME is the run's kind (pellinor, quorvane). When OUT is empty, the run gets a new folder
# OUT_ROOT/NAME-<date-time>/ and OUT_ROOT/NAME-latest points at it; otherwise it runs in OUT,
# appending to whatever files an earlier run left there. Standard output is kept in
# stdout.txt beside the files (STDOUT_TO overrides, e.g. /dev/null for the viewer's trace).
# The exit status is the program's.
set -uo pipefail
name=$1 out_root=$2 out=$3 program=$(realpath "$4")
shift 4

if [ -z "$out" ]; then
  mkdir -p "$out_root"
  stamp=$(date +%Y%m%d-%H%M%S)
  out="$out_root/$name-$stamp"
  n=1
  while [ -e "$out" ]; do out="$out_root/$name-$stamp-$n"; n=$((n + 1)); done
  mkdir -p "$out"
  ln -sfn "$(basename "$out")" "$out_root/$name-latest"
else
  mkdir -p "$out"
fi
stdout_to=${STDOUT_TO:-stdout.txt}

echo "Running $(basename "$program") in $out/"
cd "$out" || exit 1
if [ "$stdout_to" = stdout.txt ]; then
  "$program" "$@" | tee -ai stdout.txt
  status=${PIPESTATUS[0]}
else
  "$program" "$@" >"$stdout_to"
  status=$?
fi

echo
echo "Exit status $status. Files in $out/:"
for f in *; do
  [ -f "$f" ] && printf '  %-24s %s\n' "$f" "$(du -h --apparent-size "$f" | cut -f1)"
done
exit "$status"
