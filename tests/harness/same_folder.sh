#!/usr/bin/env bash
# Two Pellinor runs at once in one folder: log.txt and log_zero.txt then hold
# the lines of two complete runs, each line whole (every column's lines go out
# in one write on a descriptor opened for appending), against one run alone.
#
#   same_folder.sh PELLINOR WORK_DIR
set -u
pellinor=$1
work=$2
rm -rf "$work"
mkdir -p "$work/alone" "$work/together"
# shellcheck source=../shell/whole_lines.sh
source "$(dirname "${BASH_SOURCE[0]}")/../shell/whole_lines.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# One worker each, so that both runs take a while and write side by side.
export PELLINOR_JOBS=1
first_column=300
(cd "$work/alone" && "$pellinor" "$first_column" </dev/null >/dev/null) || fail "the run alone ended with $?"
cd "$work/together" || exit 1
"$pellinor" "$first_column" </dev/null >/dev/null &
first=$!
"$pellinor" "$first_column" </dev/null >/dev/null &
second=$!
wait "$first" || fail "the first of the two runs ended with $?"
wait "$second" || fail "the second of the two runs ended with $?"
for file in log.txt log_zero.txt; do
  whole_copies_of "$file" 2 "../alone/$file" || fail "$file of two runs in one folder"
done
rm -rf "$work"
echo "two runs in one folder: every line whole"
