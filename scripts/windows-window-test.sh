#!/usr/bin/env bash
# Quorvane.exe's window under Wine on a private Xvfb, driven by real input
# (xdotool): the first pass's pixels against the headless image, the About box
# from the Help menu, and closing the window with Alt+F4 (status 0).
#   windows-window-test.sh QUORVANE_EXE HEADLESS_PNG
# Wine's environment (WINEPREFIX, WINEDEBUG, ...) and $wine come from the caller.
set -euo pipefail
exe=$1
expected=$2
wine=${wine:-wine}
scratch=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "windows-window-test: FAIL  $*"; import -window root "$scratch/failure.png" 2>/dev/null &&
         cp "$scratch/failure.png" "${TMPDIR:-/tmp}/windows-window-failure.png" || true; exit 1; }
ok() { echo "windows-window-test: ok    $*"; }

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# A display of our own: Xvfb names a free one.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
read_display() { read -r -t 1 -u 3 display && [ -n "$display" ]; }
wait_for 600 read_display || fail "Xvfb did not start"
export DISPLAY=:$display

(cd "$scratch" && exec "$wine" "$exe" >/dev/null 2>"$scratch/stderr.txt") &
app_pid=$!

# The view's origin: the topmost, then leftmost, escape-colour pixel near the
# screen's top-left corner (the frame is placed there); then whether the
# first pass has drawn its last column.
view_origin() {
  import -window root "$scratch/screen.png" 2>/dev/null || return 1
  local origin
  origin=$(convert "$scratch/screen.png" -crop 60x300+0+0 txt:- | grep -i -m1 "#DEB887" | cut -d: -f1)
  [ -n "$origin" ] || return 1
  VX=${origin%,*}
  VY=${origin#*,}
}
last_column_drawn() {
  kill -0 "$app_pid" 2>/dev/null || fail "Quorvane.exe ended before its first pass"
  view_origin || return 1
  [ "$(convert "$scratch/screen.png" -crop "1x250+$((VX + 499))+$VY" txt:- | grep -ci '#DEB887')" -eq 250 ]
}
wait_for 3000 last_column_drawn || fail "the first pass did not finish within 300 s"
convert "$scratch/screen.png" -crop "500x250+$VX+$VY" +repage "$scratch/view.png"
differing=$(compare -metric AE "$scratch/view.png" "$expected" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the first pass differs from the headless image in $differing pixels"
ok "first pass identical to the headless image (view at $VX,$VY)"

main=$(xdotool search --name "Quorvane" | head -1)
[ -n "$main" ] || fail "no main window"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

# Help > About: the box comes and OK (Enter, its default button) closes it.
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key a
about_shown() { xdotool search --name "关于 Quorvane" >/dev/null 2>&1; }
wait_for 600 about_shown || fail "Help > About showed no About box"
ok "the About box opens from the Help menu"
xdotool key Return
about_gone() { ! about_shown; }
wait_for 600 about_gone || fail "OK did not close the About box"
ok "OK closes the About box"

# Alt+F4 closes the frame and the program ends with status 0.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 1200 ended || fail "Quorvane.exe did not end after Alt+F4"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "Quorvane.exe ended with status $status"
ok "Alt+F4 ends the program with status 0"
