#!/usr/bin/env bash
# Quorvane where no display can be opened: for each case (DISPLAY unset, and
# DISPLAY naming a server that does not exist) it must exit non-zero after one
# line on standard error that says so and names the headless switch.
#
#   no_display.sh QUORVANE WORK_DIR
set -u
quorvane=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

failed=0
check() {
  local name=$1
  shift
  "$@" >/dev/null 2>stderr.txt </dev/null
  local status=$?
  local lines
  lines=$(wc -l <stderr.txt)
  if [ "$status" -eq 0 ]; then
    echo "FAIL ($name): exit status 0" >&2
    failed=1
  fi
  if [ "$lines" -ne 1 ] || ! grep -q "cannot open the display.*--headless FILE.png" stderr.txt; then
    echo "FAIL ($name): expected one line about the display, got $lines:" >&2
    sed 's/^/  /' stderr.txt >&2
    failed=1
  fi
  # Nothing was drawn, so nothing was logged.
  if [ -e log.txt ] || [ -e draw_coordinates.txt ]; then
    echo "FAIL ($name): text files written without a display" >&2
    failed=1
  fi
}

check "DISPLAY unset" env -u DISPLAY -u WAYLAND_DISPLAY "$quorvane"
check "no such server" env -u WAYLAND_DISPLAY DISPLAY=:4093 "$quorvane"
[ "$failed" -eq 0 ] && echo "no-display runs passed"
exit "$failed"
