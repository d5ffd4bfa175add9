#!/usr/bin/env bash
# Runs one of the programs in a folder of its own and says afterwards where its files are.
#   run-in-folder.sh NAME OUT_ROOT OUT PROGRAM [ARGS...]
# NAME is the run's kind (pellinor, quorvane). When OUT is empty, the run gets a new folder
# OUT_ROOT/NAME-<date-time>/ (with -2, -3, ... after it when a run started in the same second
# took that name) and OUT_ROOT/NAME-latest points at it; otherwise it runs in OUT, appending
# to whatever files an earlier run left there. Standard output is kept in stdout.txt beside
# the files (STDOUT_TO overrides, e.g. /dev/null for the viewer's trace), standard error in
# stderr.txt (both also shown) and the exit status in exit_status.txt. Paths may hold any
# character. With REPORT_HINT=1 a run that started and took its command line ends with the
# command that reports it.
# The exit status is the program's.
set -uo pipefail
name=$1 out_root=$2 out=$3 program=$(realpath -- "$4")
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

# Makes a new folder for the run and prints its name. mkdir without -p either creates the
# folder or fails because it exists, so two runs started in the same second never share one.
new_run_folder() {
  local stamp base candidate n=1
  stamp=$(date +%Y%m%d-%H%M%S)
  base="$out_root/$name-$stamp"
  candidate=$base
  until mkdir -- "$candidate" 2>/dev/null; do
    if [ ! -e "$candidate" ] && [ ! -L "$candidate" ] || [ "$n" -ge 10000 ]; then
      mkdir -- "$candidate"  # says why
      return 1
    fi
    n=$((n + 1))
    candidate="$base-$n"
  done
  printf '%s' "$candidate"
}

if [ -z "$out" ]; then
  mkdir -p -- "$out_root" || exit 1
  out=$(new_run_folder) || exit 1
  # The link is replaced in one rename, so that a run starting meanwhile never finds it missing.
  link="$out_root/.$name-latest.$$"
  ln -sfn -- "$(basename -- "$out")" "$link" && mv -fT -- "$link" "$out_root/$name-latest" ||
    rm -f -- "$link"
else
  mkdir -p -- "$out" || exit 1
fi
stdout_to=${STDOUT_TO:-stdout.txt}

echo "Running $(basename -- "$program") in $out/"
cd -- "$out" || exit 1
# Room for the status line is set aside before the run, so that it is kept even when the
# run fills the disk (a hint: where the file system cannot reserve, nothing changes).
touch exit_status.txt 2>/dev/null && fallocate -n -l 4096 exit_status.txt 2>/dev/null
# Ctrl-C, SIGTERM and a hang-up reach the program, which ends its files and exits; the
# script (and the subshell of the pipeline) stay to keep the status: a trap, unlike an
# ignored signal, is not passed on to the program. The copies into stdout.txt and stderr.txt
# ignore a hang-up, so that they keep what the program writes until it ends.
trap true INT TERM HUP
keep() { trap '' HUP; exec tee -ai "$@"; }
if [ "$stdout_to" = stdout.txt ]; then
  { trap true INT TERM HUP; "$program" "$@" 2> >(keep stderr.txt >&2); } | keep stdout.txt
else
  { trap true INT TERM HUP; "$program" "$@" 2> >(keep stderr.txt >&2); } >"$stdout_to"
fi
# The program's status is that of the pipeline's first part, whatever became of the copies.
status=${PIPESTATUS[0]}
if ! echo "$status" >>exit_status.txt; then
  echo "run-in-folder.sh: the exit status $status could not be added to $out/exit_status.txt" >&2
fi

echo
echo "Exit status $status. Files in $out/:"
for f in *; do
  [ -f "$f" ] && printf '  %-24s %s\n' "$f" "$(du -h --apparent-size -- "$f" | cut -f1)"
done
# 126 and 127: the shell could not start the program; 2: the program refused its command
# line (both programs' usage status) and wrote nothing to report.
if [ "${REPORT_HINT:-}" = 1 ] && [ "$status" != 126 ] && [ "$status" != 127 ] && [ "$status" != 2 ]; then
  echo "A report of this run: ${report_command:-make report REPORT_IN=$(printf %q "$(pwd -P)")}"
fi
exit "$status"
