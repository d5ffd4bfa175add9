#!/usr/bin/env bash
# Runs one of the programs in a folder of its own and says afterwards where its files are.
#   run-in-folder.sh NAME OUT_ROOT OUT PROGRAM [ARGS...]
# NAME is the run's kind (pellinor, quorvane). When OUT is empty, the run gets a new folder
# OUT_ROOT/NAME-<date-time>/ and OUT_ROOT/NAME-latest points at it; otherwise it runs in OUT,
# appending to whatever files an earlier run left there. Standard output is kept in
# stdout.txt beside the files (STDOUT_TO overrides, e.g. /dev/null for the viewer's trace),
# standard error in stderr.txt (both also shown) and the exit status in exit_status.txt.
# With REPORT_HINT=1 a run that started ends with the command that reports it.
# The exit status is the program's.
set -uo pipefail
name=$1 out_root=$2 out=$3 program=$(realpath "$4")
shift 4
if [ ! -x "$program" ]; then
  echo "$program: not built or not executable" >&2
  exit 127
fi
# The command that reports this run: the latest run's report unless OUT named a folder.
if [ -z "$out" ] && [ "$out_root" = out ]; then
  report_command="make report"
elif [ -z "$out" ]; then
  report_command="make report OUT_ROOT=$(printf %q "$out_root")"
fi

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
# Ctrl-C reaches the program, which ends its files and exits; the script (and the
# subshell of the pipeline) stay to keep the status: a trap, unlike an ignored
# signal, is not passed on to the program.
trap true INT TERM
# Standard error goes to stderr.txt and the terminal; the inner braces keep the
# program's own status.
if [ "$stdout_to" = stdout.txt ]; then
  { trap true INT TERM; "$program" "$@" 2> >(tee -ai stderr.txt >&2); echo $? >exit_status.partial; } | tee -ai stdout.txt
else
  { trap true INT TERM; "$program" "$@" 2> >(tee -ai stderr.txt >&2); echo $? >exit_status.partial; } >"$stdout_to"
fi
status=$(cat exit_status.partial 2>/dev/null || echo 1)
rm -f exit_status.partial
echo "$status" >>exit_status.txt

echo
echo "Exit status $status. Files in $out/:"
for f in *; do
  [ -f "$f" ] && printf '  %-24s %s\n' "$f" "$(du -h --apparent-size "$f" | cut -f1)"
done
# 126 and 127: the shell could not start the program.
if [ "${REPORT_HINT:-}" = 1 ] && [ "$status" != 126 ] && [ "$status" != 127 ]; then
  echo "A report of this run: ${report_command:-make report REPORT_IN=$(printf %q "$(pwd -P)")}"
fi
exit "$status"
