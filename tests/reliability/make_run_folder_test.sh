#!/usr/bin/env bash
# make run and scripts/run-in-folder.sh with the real Pellinor, where the run's status used
# to be lost or its folder shared: paths with blanks, quotes and dollars, runs started in the
# same second, a disk that the run fills (a small tmpfs, when this user may mount one) and a
# hang-up of the whole process group.
#   make_run_folder_test.sh REPOSITORY BUILD_FOLDER PELLINOR
set -uo pipefail
repo=$1 build=$2 pellinor=$3
script=$repo/scripts/run-in-folder.sh
work=$(mktemp -d)
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Whether folder holds exactly one run of "Pellinor 499" that ended with status.
one_run_of_499() {
  local folder=$1 status=$2
  [ "$(cat "$folder/exit_status.txt")" = "$status" ] || fail "$folder/exit_status.txt: $(cat "$folder/exit_status.txt")"
  [ "$(grep -c '^(i,j)(499 0)$' "$folder/log.txt")" = 1 ] || fail "$folder/log.txt does not hold one run"
  [ "$(grep -c '^(i,j)(499 0)$' "$folder/stdout.txt")" = 1 ] || fail "$folder/stdout.txt does not hold one run"
}

# Paths that a shell would split or misread, through make run itself: OUT_ROOT and OUT.
for root in "with space" "quote\"d" 'dollar$HOME' "it's"; do
  echo x | make -s -C "$repo" -o configure-run run JOBS=1 BUILD="$build" OUT_ROOT="$work/$root" ARGS=499 \
    >shown.txt 2>&1 || fail "make run OUT_ROOT=$root: status $? ($(tail -n 3 shown.txt))"
  one_run_of_499 "$work/$root/pellinor-latest" 0
  echo x | make -s -C "$repo" -o configure-run run JOBS=1 BUILD="$build" OUT="$work/$root/mine" ARGS=499 \
    >shown.txt 2>&1 || fail "make run OUT=$root/mine: status $? ($(tail -n 3 shown.txt))"
  one_run_of_499 "$work/$root/mine" 0
  grep -qF "A report of this run: make report REPORT_IN=$(printf %q "$work/$root/mine")" shown.txt ||
    fail "hint for OUT=$root/mine: $(tail -n 1 shown.txt)"
done

# More than one argument: the program refuses them before writing anything; the folder
# keeps its usage line and status, and no report is offered.
echo x | make -s -C "$repo" -o configure-run run JOBS=1 BUILD="$build" OUT="$work/refused" ARGS="499 499" \
  >shown.txt 2>&1 && fail "make run ARGS=\"499 499\" succeeded"
[ "$(cat refused/exit_status.txt)" = 2 ] || fail "refused/exit_status.txt: $(cat refused/exit_status.txt)"
[ "$(cat refused/stderr.txt)" = "usage: Pellinor [first-column]" ] || fail "refused/stderr.txt: $(cat refused/stderr.txt)"
[ ! -e refused/log.txt ] && [ ! -s refused/stdout.txt ] || fail "the refused run wrote output"
grep -q "A report of this run" shown.txt && fail "a report offered for a refused run"

# Eight runs started at once, all in the same second (date answers one time): each gets a
# folder of its own, and the latest link points at one of them.
mkdir stopped_clock
printf '#!/bin/sh\necho 20270101-000000\n' >stopped_clock/date
chmod +x stopped_clock/date
for _ in 1 2 3 4 5 6 7 8; do
  echo x | PATH="$work/stopped_clock:$PATH" bash "$script" pellinor same "" "$pellinor" 499 >/dev/null 2>&1 &
done
wait
folders=(same/pellinor-20270101-000000*)
[ "${#folders[@]}" = 8 ] || fail "eight runs made ${#folders[@]} folders: ${folders[*]}"
for folder in "${folders[@]}"; do one_run_of_499 "$folder" 0; done
[ -d same/pellinor-latest ] || fail "no latest link"

# A disk that the run fills: Pellinor ends with 74 and its status is still kept.
if mkdir disk && mount -t tmpfs -o size=3m tmpfs disk 2>/dev/null; then
  mounted=$work/disk
  echo x | bash "$script" pellinor disk "" "$pellinor" 480 >shown.txt 2>&1
  status=$?
  [ "$status" = 74 ] || fail "status $status on a full disk"
  [ "$(cat disk/pellinor-latest/exit_status.txt)" = 74 ] || fail "exit_status.txt on a full disk: $(cat disk/pellinor-latest/exit_status.txt)"
  grep -q '^Exit status 74\. ' shown.txt || fail "on a full disk: $(grep 'Exit status' shown.txt)"
  umount "$mounted" && mounted=
else
  echo "skipped the full disk: this user cannot mount a tmpfs"
fi

# A hang-up of the process group (the terminal closed): the program stops at the end of a
# column, as on Ctrl-C; the copies keep all it wrote and the script keeps its status.
set -m
bash "$script" pellinor hangup "" "$pellinor" 22 </dev/null >shown.txt 2>&1 &
run=$!
for _ in $(seq 1200); do grep -q '^(i,j)(' hangup/pellinor-latest/stdout.txt 2>/dev/null && break; sleep 0.05; done
kill -HUP -- -"$run"
wait "$run"
status=$?
set +m
[ "$status" = 129 ] || fail "status $status after a hang-up"
[ "$(cat hangup/pellinor-latest/exit_status.txt 2>/dev/null)" = 129 ] || fail "exit_status.txt after a hang-up"
last_point=$(grep '^(i,j)(' hangup/pellinor-latest/stdout.txt | tail -n 1)
[[ $last_point == *" 249)" ]] || fail "stdout.txt after a hang-up ends in a column, at $last_point"
last_line=$(grep -v '^$' hangup/pellinor-latest/stdout.txt | tail -n 1)
[[ $last_line =~ ^\ Iterate\ [0-9]+\ rounds\.$ ]] || fail "stdout.txt after a hang-up ends with: $last_line"
echo "make run folders: all cases passed"
