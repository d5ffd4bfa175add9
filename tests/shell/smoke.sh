#!/usr/bin/env bash
# Smoke test of the built Quorvane on a private Xvfb server, used as a user
# would: start it, wait until the draw pass has painted its first columns,
# capture the screen and check that the view's pixel (0, 0) has the escape
# colour RGB 222,184,135 and that the menu bar is drawn; open the about box
# from the keyboard while the pass runs and close it; then close the main
# window as a window manager does and expect exit status 0.
#
#   smoke.sh QUORVANE WM_CLOSE XVFB_SH WORK_DIR [WINDOW_MANAGER]
#
# With WINDOW_MANAGER (a program such as openbox) the server gets that window
# manager first, so the window is framed, placed and sized as on a desktop.
# The screenshot is kept as WORK_DIR/screen.png.
set -u
quorvane=$1
wm_close=$2
xvfb_sh=$3
work=$4
window_manager=${5:-}

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
pid=""
wm_pid=""

cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  bash "$xvfb_sh" stop "$work/xvfb" >/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f stderr.txt ] && sed 's/^/  program stderr: /' stderr.txt >&2
  exit 1
}

# shellcheck source=wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
# shellcheck source=x_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"

# The id of the top-level window whose name is exactly $1.
window_named() {
  xwininfo -root -tree | awk -v name="\"$1\":" 'index($0, name) { print $1; exit }'
}

main_window_up() { main=$(window_named "无标题 - Quorvane") && [ -n "$main" ]; }
about_box_up() { [ -n "$(window_named "关于 Quorvane")" ]; }
about_box_gone() { [ -z "$(window_named "关于 Quorvane")" ]; }
column_started() { grep -q "(i,j)($1 0)" log.txt 2>/dev/null; }
menu_up() { "$(dirname "$wm_close")/list_windows" | awk '$2 ~ /MENU$/ { found = 1 } END { exit !found }'; }
# The screen captured once the view shows its first columns (it shows what
# was drawn every few columns): column 0 of the view in the escape colour.
column_0_on_screen() {
  import -window root screen.png || return 1
  origin=$(convert screen.png -crop 40x200+0+0 txt:- | grep -i -m1 "#DEB887" | cut -d: -f1)
  [ -n "$origin" ] || return 1
  [ "$(convert screen.png -crop "1x250+${origin%,*}+${origin#*,}" txt:- | grep -ci "#DEB887")" -eq 250 ]
}
exited() { ! kill -0 "$pid" 2>/dev/null; }

start_display ""

# Standard output carries the decimal allocation trace, gigabytes per pass,
# into a pipe that counts it: with the trace written the pass takes long enough
# (some 30 s) for the steps below to happen during it; discarded, the trace
# would not be produced and the pass would end within a few seconds.
"$quorvane" > >(wc -c >/dev/null) 2>stderr.txt </dev/null &
pid=$!

wait_for 600 main_window_up || fail "the main window did not appear"
wait_for 600 column_started 12 || fail "the draw pass did not reach column 12"
wait_for 600 column_0_on_screen || fail "column 0 of the view is not on the screen in the escape colour"

# The main window at the top-left corner: at (0, 0) itself, or just inside
# the window manager's frame there.
geometry=$(xwininfo -id "$main")
left=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")
echo "main window at screen ($left, $top)"
[ "$left" -le 10 ] && [ "$top" -le 40 ] || fail "the main window is at ($left, $top), not at the corner"

# The view's pixel (0, 0): the topmost, then leftmost, pixel of the escape
# colour near the top-left corner (column 0 of the image is all that colour).
origin=$(convert screen.png -crop 40x200+0+0 txt:- | grep -i -m1 "#DEB887" | cut -d: -f1)
[ -n "$origin" ] || fail "no pixel of RGB 222,184,135 near the top-left corner"
x=${origin%,*}
y=${origin#*,}
echo "view pixel (0, 0) is at screen ($x, $y)"
[ "$x" -le $((left + 3)) ] || fail "the view starts at screen x $x, not at the window's left edge"
[ "$y" -ge $((top + 30)) ] || fail "the view starts at screen y $y, above the menu bar and toolbar"
column=$(convert screen.png -crop "1x250+$x+$y" txt:- | grep -ci "#DEB887")
[ "$column" -eq 250 ] || fail "column 0 of the view has $column of 250 pixels in the escape colour"
below=$(convert screen.png -crop "1x1+$x+$((y + 250))" txt:- | grep -ci "#DEB887")
[ "$below" -eq 0 ] || fail "column 0 of the view goes on below row 249: the view is taller than 250"

# The menu bar: its strip holds text (many shades) on a plain background.
shades=$(convert screen.png -crop "300x24+$left+$top" -format %k info:)
[ "$shades" -ge 8 ] || fail "the menu bar strip has only $shades colours: nothing drawn"

# The window answers during the pass: the about box opens and closes.
xdotool windowfocus --sync "$main"
xdotool key alt+h
wait_for 600 menu_up || fail "the help menu did not open on Alt+H"
xdotool key a
wait_for 600 about_box_up || fail "the about box did not open during the pass"
xdotool key Return
wait_for 600 about_box_gone || fail "the about box did not close"

grep -q "(i,j)(499 249)" log.txt && fail "the pass ended before the close: the close was not tested during a pass"
"$wm_close" "$main" || fail "cannot send WM_DELETE_WINDOW"
wait_for 600 exited || fail "the program did not end within a minute of the close"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status after the close"
grep -q "assertion failed" stderr.txt && fail "wxWidgets reported failed assertions"
echo "smoke test passed: exit status 0"
