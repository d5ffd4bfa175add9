#!/usr/bin/env bash
# Runs a program under valgrind memcheck in a scratch folder of its own, with
# standard input at end of file, and fails on any leak, invalid access or use of
# uninitialised memory. The program's standard output is dropped (the viewer's
# allocation trace runs to hundreds of megabytes); the valgrind report is
# printed, and the end of the program's standard error when it fails.
#   usage: memcheck-run.sh <valgrind> <program> [arguments...]
set -euo pipefail
valgrind=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/memcheck.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
status=0
"$valgrind" --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
  --error-exitcode=99 --log-file=valgrind.txt "$@" </dev/null >/dev/null 2>err.txt || status=$?
cat valgrind.txt
if [ "$status" -eq 99 ]; then
  echo "memcheck: errors found in $*" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  tail -n 20 err.txt >&2
  echo "memcheck: $* exited with status $status" >&2
  exit 1
fi
echo "memcheck: clean ($*)"
