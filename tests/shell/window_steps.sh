# shellcheck shell=bash
# Sourced by the window tests (real_use.sh, frame_dialogs.sh) with the
# script's arguments: the steps they share on a private 1024 x 768 Xvfb
# server, with or without a window manager, driven by real input (xdotool).
# real_use.sh's header says how they wait and where they check that nothing
# more happened (the known point).
#
#   SCRIPT SCENARIO QUORVANE WM_CLOSE XVFB_SH WORK_DIR [WINDOW_MANAGER]
#
# The sourcing script names itself in `suite` ("real use", ...) for the
# messages, and sets up the environment start_server inherits.
scenario=$1
quorvane=$2
wm_close=$3
xvfb_sh=$4
work=$5
window_manager=${6:-}

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
pid=""
other_pid=""  # a second copy of the program, where a scenario starts one
wm_pid=""
expected=0  # the passes the steps so far account for

cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$other_pid" ] && kill -9 "$other_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill -CONT "$wm_pid" 2>/dev/null && kill "$wm_pid" 2>/dev/null
  bash "$xvfb_sh" stop "$work/xvfb" >/dev/null
  rm -f "$work/log.txt" "$work"/*/log.txt 2>/dev/null  # gigabytes of trace
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario${window_manager:+ under $(basename "$window_manager")}): $*" >&2
  echo "  at step: ${step:-}" >&2
  [ -f draw_coordinates.txt ] && sed 's/^/  draw_coordinates.txt: /' draw_coordinates.txt | tail -8 >&2
  [ -f stderr.txt ] && grep -v 'dconf' stderr.txt | sed 's/^/  program stderr: /' | tail -20 >&2
  "$list_windows" 2>/dev/null | sed 's/^/  on the screen: /' >&2
  [ -n "$wm_pid" ] && ! kill -0 "$wm_pid" 2>/dev/null &&
    echo "  the window manager (pid $wm_pid) is no longer running" >&2
  import -window root failure.png 2>/dev/null
  program_threads >&2
  program_windows >&2
  [ -f wm.log ] && tail -40 wm.log | sed 's/^/  window manager: /' >&2
  exit 1
}

# The program's X windows (by _NET_WM_PID): id, size, map state, parent (the
# root, or a window manager's frame), and what the window manager set on them;
# then the window manager's process state.
program_windows() {
  [ -n "$pid" ] || return 0
  local w
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do
    echo "  program window: $w $(xwininfo -id "$w" 2>/dev/null |
      awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} /Map State:/ {m = $NF} END {print w "x" h, m}'
    ) parent $(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id:/ {print $4}'
    ) $(xprop -id "$w" WM_STATE _NET_FRAME_EXTENTS _NET_WM_STATE 2>/dev/null | tr '\n' ' ')"
  done
  [ -n "$wm_pid" ] && echo "  window manager process: $(ps -o stat= -p "$wm_pid")"
}

# Where a program that is still alive at a failure waits: each thread's stack,
# when gdb is there and may attach.
program_threads() {
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && command -v gdb >/dev/null || return 0
  timeout 120 gdb -p "$pid" -batch -ex "thread apply all bt 30" </dev/null 2>&1 |
    grep -E '^(Thread|#)' | sed 's/^/  program thread: /'
}

# shellcheck source=wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
# shellcheck source=x_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"

# --- What the program shows ----------------------------------------------------

passes() {
  local n
  n=$(grep -c '^No input file yet$' draw_coordinates.txt 2>/dev/null)
  echo "${n:-0}"
}
# Passes that drew (a refused size writes no region line).
regions() {
  local n
  n=$(grep -c '^Client region' draw_coordinates.txt 2>/dev/null)
  echo "${n:-0}"
}
last_region() { grep '^Client region' draw_coordinates.txt 2>/dev/null | tail -1; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program died (step: $step)"; }
# The windows on the screen that carry a name or a window type, one
# "ID TYPE NAME" line each (list_windows: TYPE is the last one the window
# lists, the general type after any meant for a particular window manager, as
# a box under openbox names a toolbar first).
list_windows=$(dirname "$wm_close")/list_windows
windows_on_screen() { "$list_windows"; }
visible_ids() { windows_on_screen | cut -d' ' -f1; }
# The visible windows named exactly $1 (their UTF-8 name), one id a line.
visible() { windows_on_screen | awk -v name="$1" '{ id = $1; $1 = ""; $2 = ""; if (substr($0, 3) == name) print id }'; }
# The type window $1 tells the window manager: DIALOG, NORMAL, TOOLTIP, ...
window_type() { windows_on_screen | awk -v id="$1" '$1 == id { print $2 }'; }
# Visible dialogs and normal windows (no tooltips, menus or popups).
visible_windows() { windows_on_screen | awk '$2 == "DIALOG" || $2 == "NORMAL" { print $1 }'; }
# The layer's message boxes: dialogs that carry the application title.
box_ids() { windows_on_screen | awk '$2 == "DIALOG" && $3 == "Quorvane" && NF == 3 { print $1 }'; }
boxes() { box_ids | wc -l; }
# Menus and tooltips on the screen.
menu_ids() { windows_on_screen | awk '$2 ~ /MENU$/ { print $1 }'; }
menu_up() { [ -n "$(menu_ids)" ]; }
no_menu() { ! menu_up; }
tooltip_up() { windows_on_screen | awk '$2 == "TOOLTIP" { found = 1 } END { exit !found }'; }
no_tooltip() { ! tooltip_up; }
box_up() { [ "$(boxes)" -ge 1 ]; }
no_box() { [ "$(boxes)" -eq 0 ]; }
shown() { [ -n "$(visible "$1")" ]; }
gone() { [ -z "$(visible "$1")" ]; }

expect_passes() {
  local now
  now=$(passes)
  [ "$now" -eq "$1" ] || fail "$now passes begun, expected $1 (step: $step)"
}

# The known point (see real_use.sh's top): the about box opened from the Help
# menu and closed again; known_passes is the count of passes begun while it
# was up.
known_point() {
  alive
  no_box || fail "$(boxes) boxes on screen that nobody asked for (step: $step)"
  known_point_unless_box || fail "a box came up instead of the about box (step: $step)"
}

# The known point, unless a box comes first; false, with the box on the
# screen, when one does. A box caused before the click on the Help menu's
# title is shown before that click is taken, and the box's own loop drops it:
# the menu stays closed and the box is up.
known_point_unless_box() {
  alive
  box_up && return 1
  wait_for 600 no_menu || fail "a menu stays open (step: $step)"
  click_main "${MENU[help]}" 12
  help_or_box() { menu_up || box_up; }
  wait_for 600 help_or_box || fail "the help menu did not open (step: $step)"
  if box_up; then
    menu_up && fail "a menu and a box on the screen at once (step: $step)"
    return 1
  fi
  click_main $((MENU[help] + 30)) "${ITEM_Y[about]}"
  wait_for 600 no_menu || fail "the menu stayed open after a click on an item (step: $step)"
  wait_for 600 shown "关于 Quorvane" || fail "no about box at the check (step: $step)"
  known_passes=$(passes)
  close_about "$(visible "关于 Quorvane" | head -1)"
}

# Nothing more than the steps so far account for: no pass, no box.
expect_quiet() {
  known_point
  [ "$known_passes" -eq "$expected" ] ||
    fail "$known_passes passes begun, expected $expected (step: $step)"
}

# --- Real input ------------------------------------------------------------------

# "x y width height" of window $1 on the screen (xdotool's own answer counts
# a reparenting window manager's frame twice).
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# The main window's client area on the screen: MX, MY, MW, MH. The window is
# found by its first title once, then known by its id (a saved document
# changes the title).
main=""
main_shown() { main=$(visible "无标题 - Quorvane" | head -1) && [ -n "$main" ]; }
locate_main() {
  [ -n "$main" ] || wait_for 600 main_shown || fail "no main window (step: $step)"
  read -r MX MY MW MH <<<"$(geometry "$main")"
}

# A click at ($1, $2) of the main window's client area.
click_main() {
  locate_main
  xdotool mousemove --sync $((MX + $1)) $((MY + $2)) click 1
}

# The pointer back over the view, away from the bars and their tooltips;
# before the main window is up (a box at the start) it stays where it is.
rest_pointer() {
  [ -n "$main" ] || main_shown || return 0
  locate_main
  xdotool mousemove --sync $((MX + 250)) $((MY + 200))
}

# Presses key $1 in window $2 until the command after them holds: a key that
# comes before a dialog takes keys is pressed again.
press_until() {
  local key=$1 window=$2 tries
  shift 2
  for ((tries = 0; tries < 12; tries++)); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$key"
    wait_for_quick "$@" && return 0
  done
  return 1
}
# The command holds within ten seconds (one try of press_until).
wait_for_quick() {
  local i
  for ((i = 0; i < 100; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Menu titles on the menu bar, and the items of each menu, as offsets in the
# main window's client area.
declare -A MENU=([file]=30 [view]=150 [help]=211)
declare -A ITEM_Y=([new]=39 [open]=64 [save]=90 [save_as]=116 [print]=143 [preview]=169
                   [setup]=195 [recent]=221 [toolbar]=39 [status_bar]=64 [about]=39)
declare -A ITEM_MENU=([new]=file [open]=file [save]=file [save_as]=file [print]=file
                      [preview]=file [setup]=file [recent]=file [toolbar]=view
                      [status_bar]=view [about]=help)
# Toolbar buttons (while the toolbar is shown), x offsets at y 46.
declare -A TOOL=([new]=22 [open]=59 [save]=96 [cut]=147 [copy]=184 [paste]=221 [print]=271
                 [about]=322)

# Opens a menu with a click on its title and clicks one of its items, once
# the menu is on the screen; returns once it has left the screen.
menu() {
  local item=$1 title_x=${MENU[${ITEM_MENU[$1]}]}
  wait_for 600 no_menu || fail "a menu stays open (step: $step)"
  click_main "$title_x" 12
  wait_for 600 menu_up || fail "the ${ITEM_MENU[$1]} menu did not open (step: $step)"
  click_main $((title_x + 30)) "${ITEM_Y[$item]}"
  wait_for 600 no_menu || fail "the menu stayed open after a click on an item (step: $step)"
}

tool() { click_main "${TOOL[$1]}" 46; }

# Clicks the OK button of box $1 (centred at its foot) and waits until the
# box, with its frame, has left the screen.
click_ok() {
  local X Y WIDTH HEIGHT frame
  frame=$(frame_of "$1")
  read -r X Y WIDTH HEIGHT <<<"$(geometry "$1")"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 28)) click 1
  wait_for 600 gone_with_frame "$1" "$frame" ||
    fail "box $1 still on screen after its OK button was clicked (step: $step)"
  rest_pointer
}

# Clicks the OK button of the about box $1 and waits until it, with its
# frame, has left the screen.
close_about() {
  local X Y WIDTH HEIGHT frame
  frame=$(frame_of "$1")
  read -r X Y WIDTH HEIGHT <<<"$(geometry "$1")"
  # The OK button sits at 178..228 x 7..21 of the box's 235 x 55 dialog units.
  xdotool mousemove --sync $((X + WIDTH * 203 / 235)) $((Y + HEIGHT * 14 / 55)) click 1
  wait_for 600 gone_with_frame "$1" "$frame" || fail "the about box stayed after OK (step: $step)"
  rest_pointer
}

# The two boxes of a refused size, one after the other, each answered with a
# click on OK; the pass that showed them is the only one begun by the step.
answer_size_boxes() {
  local first second
  wait_for 600 box_up || fail "no box for the refused size (step: $step)"
  [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes at once (step: $step)"
  first=$(box_ids)
  expected=$((expected + 1))
  expect_passes "$expected"
  click_ok "$first"
  other_box() { second=$(box_ids | grep -vx "$first" | head -1); [ -n "$second" ]; }
  wait_for 600 other_box || fail "the second box of the refused size did not follow (step: $step)"
  [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes at once after the first OK (step: $step)"
  click_ok "$second"
  expect_quiet
}

# One full pass at $1 x $2 begun by the step, and no box. (Called with three
# arguments, the first is a count of passes before the step, which the
# running count `expected` has replaced.)
expect_full_pass() {
  [ $# -eq 3 ] && shift
  more() { [ "$(passes)" -gt "$expected" ]; }
  wait_for 600 more || fail "no pass began (step: $step)"
  expected=$((expected + 1))
  expect_quiet
  [ "$(last_region)" = "Client region:origin:(0,0)w:$1,h:$2" ] ||
    fail "the last pass is \"$(last_region)\", not at $1 x $2 (step: $step)"
}

# --- The program -------------------------------------------------------------------

start_server() { start_display 1024x768x24 --debug; }

# Starts the program and waits for its window and its first pass at 500 x 250.
# Its log.txt is a folder, so that no pass writes the gigabytes of its trace
# (a log that cannot be opened is skipped, the pass goes on, and the program
# ends with 74, having named it), unless $1 is "with_log". Standard output
# (the allocation trace) goes to /dev/null.
start_program() {
  [ "${1:-}" = with_log ] || mkdir -p log.txt
  "$quorvane" >/dev/null 2>stderr.txt </dev/null &
  pid=$!
  step="start"
  wait_for 600 shown "无标题 - Quorvane" || fail "the main window did not appear"
  rest_pointer
  expect_full_pass 500 250
}

# Closes the main window as the window manager does; the status expect_exit requires.
close_program() {
  step="close"
  alive
  locate_main
  # A menu left open would hold the close back, as it does for a user.
  wait_for 600 no_menu || fail "a menu stays open at the close"
  "$wm_close" "$main" || fail "cannot send WM_DELETE_WINDOW"
  expect_exit
}

# Waits for the program to end after a close; exit status 0 required, or 74
# when log.txt is a folder, which standard error then names once.
expect_exit() {
  exited() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for 600 exited || fail "the program did not end within a minute of the close"
  wait "$pid"
  local status=$? expected=0
  pid=""
  if [ -d log.txt ]; then
    expected=74
    [ "$(grep -c "^Quorvane: cannot write log.txt: Is a directory$" stderr.txt)" -eq 1 ] ||
      fail "the folder log.txt was not named once on standard error"
  fi
  [ "$status" -eq "$expected" ] || fail "exit status $status after the close, not $expected"
  grep -q "assertion failed" stderr.txt && fail "wxWidgets reported failed assertions"
  echo "$suite ($scenario${window_manager:+ under $(basename "$window_manager")}) passed"
}
