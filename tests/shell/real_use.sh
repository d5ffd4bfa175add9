#!/usr/bin/env bash
# The built Quorvane used as a new user uses it: on a private 1024 x 768 Xvfb
# server, with or without a window manager, driven only by real input (xdotool
# clicks on menus, toolbar buttons and box buttons, and keys). Each scenario
# counts the draw passes begun (every pass writes "No input file yet" to
# draw_coordinates.txt, there being no arguments.txt) and the message boxes
# shown, and requires exactly what the user caused; the process must stay
# alive throughout and end with status 0 when the window manager closes it.
# Nothing here depends on how long a pass takes: a pass may still run, or be
# over, when the next step comes.
#
# How it waits: each step waits until what it causes is seen (a window up, or
# gone together with a window manager's frame; a pass begun), failing only
# after a generous bound (wait_for.sh). That nothing more happened is checked
# at a known point: the about box, opened from the Help menu once the step's
# effects were seen, is on the screen. The server sent the program every
# event the step caused before that click, the program takes X events in the
# order they came and its own queue first in, first out; so a pass caused
# before the click has begun by then. The passes begun are compared there
# with the count that the steps so far account for (`expected`), so that a
# pass caused by a check's own about box is found at the next check.
#
#   real_use.sh SCENARIO QUORVANE WM_CLOSE XVFB_SH WORK_DIR [WINDOW_MANAGER]
#
# Scenarios: bars, resize, slow_wm, late_exposure, popups, burst, failed_open,
# commands, save_as, erase, box_pass, frames; startup_open, fifo_open,
# new_burst_threads, same_folder.
set -u
suite="real use"
# shellcheck source=window_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_steps.sh" "$@"
# shellcheck source=whole_lines.sh
source "$(dirname "${BASH_SOURCE[0]}")/whole_lines.sh"

# The view's pixels on the screen (a 500 x 250 crop at the view's origin) as
# "x,y:#RRGGBB" lines; the view's origin is found as the topmost, then leftmost,
# pixel of the escape colour of column 0.
view_origin() {
  import -window root screen.png || fail "cannot capture the screen"
  local origin
  origin=$(convert screen.png -crop 40x200+0+0 txt:- | grep -i -m1 "#DEB887" | cut -d: -f1)
  [ -n "$origin" ] || return 1
  VX=${origin%,*}
  VY=${origin#*,}
}

# True when the first pass has drawn its last column (a full pass is over).
last_column_drawn() {
  view_origin || return 1
  [ "$(convert screen.png -crop "1x250+$((VX + 499))+$VY" txt:- | grep -ci '#DEB887')" -eq 250 ]
}

# --- Scenarios -----------------------------------------------------------------------

# Each bar hidden and shown twice from the View menu: a hide is one pass with
# its two boxes and nothing more; a show is one full pass.
scenario_bars() {
  local round bar
  for round in 1 2; do
    for bar in toolbar status_bar; do
      step="hide $bar ($round)"
      menu "$bar"
      answer_size_boxes
      step="show $bar ($round)"
      menu "$bar"
      expect_full_pass 500 250
    done
  done
}

# Sizes the frame so that its view gets $1 x $2, from outside.
frame_dw=0
frame_dh=0
size_view() {
  xdotool windowsize --sync "$main" $(($1 + frame_dw)) $(($2 + frame_dh)) 2>/dev/null ||
    xdotool windowsize "$main" $(($1 + frame_dw)) $(($2 + frame_dh))
}

# Refused sizes (each one pass and its two boxes), supported ones (one full
# pass each), and maximize and restore.
scenario_resize() {
  locate_main
  frame_dw=$((MW - 500))
  frame_dh=$((MH - 250))
  step="resize to 450 x 250"
  size_view 450 250
  answer_size_boxes
  step="resize to 400 x 400"
  size_view 400 400
  expect_full_pass 400 400
  step="resize to 1000 x 250"
  size_view 1000 250
  expect_full_pass 1000 250
  step="back to 500 x 250"
  size_view 500 250
  expect_full_pass 500 250

  step="maximize"
  locate_main
  if [ -n "$window_manager" ]; then
    # A double click on the title bar, as a user maximizes.
    xdotool mousemove --sync $((MX + 200)) $((MY - 10)) click --repeat 2 --delay 80 1
  else
    xdotool windowsize "$main" 1024 768
  fi
  answer_size_boxes
  step="restore"
  locate_main
  if [ -n "$window_manager" ]; then
    xdotool mousemove --sync $((MX + 200)) $((MY - 10)) click --repeat 2 --delay 80 1
  else
    size_view 500 250
  fi
  expect_full_pass 500 250
}

# Menus opened and closed, and toolbar tooltips shown and gone, over the view
# (during the first pass, or after it): no pass, no box.
scenario_popups() {
  local round
  for round in 1 2 3; do
    step="file menu then Escape ($round)"
    click_main "${MENU[file]}" 12
    wait_for 600 menu_up || fail "the file menu did not open (step: $step)"
    xdotool key Escape
    wait_for 600 no_menu || fail "the file menu stayed open after Escape (step: $step)"
    expect_quiet
    step="view menu closed by a click on its title ($round)"
    click_main "${MENU[view]}" 12
    wait_for 600 menu_up || fail "the view menu did not open (step: $step)"
    click_main "${MENU[view]}" 12
    wait_for 600 no_menu || fail "the view menu stayed open (step: $step)"
    expect_quiet
    step="tooltip of a toolbar button ($round)"
    locate_main
    xdotool mousemove --sync $((MX + TOOL[open])) $((MY + 46))
    wait_for 600 tooltip_up || fail "no tooltip over the open button (step: $step)"
    rest_pointer
    wait_for 600 no_tooltip || fail "the tooltip stayed (step: $step)"
    expect_quiet
  done
}

# True when the program's main thread waits for events in the kernel (no pass
# runs: a pass only ever looks for events without waiting) and the process
# used no processor time between two looks ($1: another copy's process).
program_idle() {
  local process=${1:-$pid}
  main_waits() { grep -q poll "/proc/$process/wchan" 2>/dev/null; }
  cpu_time() { awk '{print $14 + $15}' "/proc/$process/stat"; }
  local before
  main_waits || return 1
  before=$(cpu_time)
  sleep 0.2
  main_waits && [ "$(cpu_time)" = "$before" ]
}

# A few hundred Ctrl+N in a burst: passes nest (at most as deep as the layer
# allows), the program survives, and once it has taken every press nothing
# more begins than the one pass its last request may still start (checked
# once that one has begun, or once the program is idle).
scenario_burst() {
  step="ctrl+n burst"
  locate_main
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  local keys=()
  local i
  for ((i = 0; i < 300; i++)); do keys+=(ctrl+n); done
  xdotool key --delay 5 "${keys[@]}"
  alive
  # The about box's command is queued behind every press.
  known_point
  local taken=$known_passes
  [ "$taken" -ge 2 ] || fail "the burst began no pass"
  [ "$taken" -le 301 ] || fail "$taken passes for 300 presses"
  # The one request that may have waited for the innermost pass begins when
  # that pass ends; or no request waited, and the passes end.
  step="after the burst"
  waiting_one_begun() { [ "$(passes)" -gt "$taken" ] || program_idle; }
  wait_for 3000 waiting_one_begun || fail "the burst's passes neither went on nor ended ($(passes) begun)"
  known_point
  [ "$known_passes" -le $((taken + 1)) ] || fail "passes went on after the burst: $taken, then $known_passes"
  expected=$known_passes
}

# A recent file that is gone: choosing it shows one box, which leaves the
# screen the moment OK is clicked; no pass.
scenario_failed_open() {
  step="open a vanished recent file"
  menu recent
  wait_for 600 box_up || fail "no box for the vanished document"
  [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes for the vanished document"
  expect_passes "$expected"
  click_ok "$(box_ids)"
  expect_quiet
}

# The dialog that command $1 ($2: menu or tool) opens, once it is on the
# screen: its window id in `dialog`, its frame in `dialog_frame`.
open_dialog() {
  local windows_before
  windows_before=$(visible_windows | sort)
  "$2" "$1"
  new_window() {
    dialog=$(comm -13 <(echo "$windows_before") <(visible_windows | sort) | head -1)
    [ -n "$dialog" ]
  }
  wait_for 600 new_window || fail "no dialog appeared (step: $step)"
  dialog_frame=$(frame_of "$dialog")
}

# Cancels the dialog that command $1 ($2: menu or tool) opens, with Escape;
# requires it to appear, go, and cost no pass.
cancel_dialog() {
  open_dialog "$1" "$2"
  press_until Escape "$dialog" gone_with_frame "$dialog" "$dialog_frame" ||
    fail "the dialog did not close on Escape (step: $step)"
  expect_quiet
}

# Help > About (or its tool) answered with a click on its OK button; $2, when
# given, is a check run on the about box's window first.
about_ok() {
  "$1" about
  wait_for 600 shown "关于 Quorvane" || fail "no about box (step: $step)"
  local about
  about=$(visible "关于 Quorvane" | head -1)
  [ -z "${2:-}" ] || "$2" "$about"
  close_about "$about"
  expect_quiet
}

# File > Print Preview: one pass, then the preview window; closed, the main
# window works again.
preview_and_close() {
  menu preview
  more() { [ "$(passes)" -gt "$expected" ]; }
  wait_for 600 more || fail "print preview began no pass (step: $step)"
  expected=$((expected + 1))
  if wait_for "$1" shown "打印预览"; then
    local preview frame
    preview=$(visible "打印预览" | head -1)
    frame=$(frame_of "$preview")
    "$wm_close" "$preview"
    wait_for 600 gone_with_frame "$preview" "$frame" || fail "the preview did not close (step: $step)"
    about_ok menu  # the main window answers again, and nothing more began
  else
    echo "note: the preview's pass did not end within $(($1 / 10)) s; its page was not checked"
    return 1
  fi
}

# Every command a user reaches first, from the menus and the toolbar, during
# the first pass and (when passes are quick enough to end) after one.
commands_round() {
  step="file new from the menu ($1)"
  menu new
  expect_full_pass 500 250
  step="new tool ($1)"
  tool new
  expect_full_pass 500 250
  step="open, cancelled ($1)"
  cancel_dialog open menu
  step="open tool, cancelled ($1)"
  cancel_dialog open tool
  step="save as, cancelled ($1)"
  cancel_dialog save_as menu
  step="save tool, cancelled ($1)"
  cancel_dialog save tool
  step="print tool, cancelled ($1)"
  cancel_dialog print tool
  step="disabled edit tools ($1)"
  tool cut
  tool copy
  tool paste
  expect_quiet
  step="help about ($1)"
  about_ok menu
  step="about tool ($1)"
  about_ok tool
  step="print preview ($1)"
  # Last: a preview whose pass is still running opens later, over everything.
  preview_and_close "$2"
}

scenario_commands() {
  if ! commands_round "during a pass" 1200; then
    echo "note: passes take longer than the test waits; the commands ran during passes only"
    return
  fi
  step="wait for a pass to end"
  if wait_for 600 last_column_drawn; then
    commands_round "after a pass" 1200 || fail "the preview's pass outlasted the test after a pass"
  else
    echo "note: no pass ended within 60 s; the commands ran during passes only"
  fi
}

# File > Save As with a new name typed into the dialog: the document takes
# the name (the title shows it, the empty file is written) and no pass runs.
scenario_save_as() {
  step="save as a new name"
  open_dialog save_as menu
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key ctrl+a
  xdotool type --delay 40 "$work/saved.qrv"
  press_until Return "$dialog" gone_with_frame "$dialog" "$dialog_frame" ||
    fail "the dialog did not close on Return (step: $step)"
  wait_for 600 shown "saved.qrv - Quorvane" || fail "the title does not show the new name (step: $step)"
  [ -f "$work/saved.qrv" ] || fail "no file saved.qrv was written (step: $step)"
  expect_quiet
}

# An own dialog's exposure that comes late: the Open dialog cancelled while
# the window manager is stopped, which keeps the dialog's frame on the screen
# until it goes on; only then does the server expose the view. Cancelling
# costs no pass however late its exposure comes.
scenario_late_exposure() {
  step="open, cancelled while the window manager is stopped"
  open_dialog open menu
  kill -STOP "$wm_pid"
  press_until Escape "$dialog" eval '! viewable "$dialog"' ||
    fail "the dialog did not close on Escape (step: $step)"
  viewable "$dialog_frame" || fail "the stopped window manager's frame left the screen (step: $step)"
  # How long the exposure is held back: well beyond anything a repair
  # window timed from the dialog's unmapping would wait.
  sleep 12
  kill -CONT "$wm_pid"
  wait_for 600 gone_with_frame "$dialog" "$dialog_frame" || fail "the frame stayed (step: $step)"
  expect_quiet
}

# New while a pass has drawn part of the image: the view is cleared before the
# new pass draws, so no column of the old image is left beyond the new pass.
scenario_erase() {
  step="new over a partly drawn image"
  column_started() { grep -q "(i,j)($1 0)" log.txt 2>/dev/null; }
  if ! wait_for 300 column_started 60; then
    echo "note: the first pass did not reach column 60 in time"
  fi
  menu new
  # The view is cleared before the new pass begins.
  more() { [ "$(passes)" -gt "$expected" ]; }
  wait_for 600 more || fail "New began no pass"
  expected=$((expected + 1))
  wait_for 600 view_origin || fail "the view shows no column 0 after New"
  # Columns the new pass has not reached are white; the first one with white
  # below the caption is the new pass's frontier.
  local frontier
  frontier=$(convert screen.png -crop "500x230+$VX+$((VY + 20))" -depth 8 txt:- |
    awk -F'[,: ]+' '/#FFFFFF/ { if (min == "" || $1 < min) min = $1 } END { print min }')
  if [ -z "$frontier" ]; then
    echo "note: the new pass had drawn the whole image before the screenshot"
    return
  fi
  local left
  left=$(convert screen.png -crop "$((500 - frontier - 2))x230+$((VX + frontier + 2))+$((VY + 20))" \
    -depth 8 txt:- | grep -vc '#FFFFFF')
  [ "$left" -le 1 ] || fail "$left pixels of the old image beyond column $frontier after New"
}

# A pass running inside a box's loop: the toolbar hidden (a refused size, its
# first box up), then the frame resized from outside to a supported size,
# whose pass runs under the box. OK takes the box off the screen at once
# although that pass goes on; the refused size is gone, so its second box
# does not follow, and the window manager's close then ends the program as
# at any other time.
scenario_box_pass() {
  step="hide the toolbar"
  local first
  menu toolbar
  wait_for 600 box_up || fail "no box for the refused size"
  first=$(box_ids)
  step="resize under the box"
  locate_main
  xdotool windowsize "$main" "$MW" $((MH - 42))
  more() { [ "$(passes)" -gt $((expected + 1)) ]; }
  wait_for 600 more || fail "no pass began under the box"
  expected=$((expected + 2))
  step="OK while the pass under the box runs"
  click_ok "$first"
  step="no second box"
  expect_quiet
}

# The buttons at the right end of window $1's title bar in screen.png: runs
# of at least four pixel columns unlike a plain column of the title bar, which
# is taken 70 pixels left of the frame's right edge (clear of the buttons and
# the caption). The frame's edge lines are narrower.
title_buttons() {
  local X Y WIDTH HEIGHT L R T B
  read -r X Y WIDTH HEIGHT <<<"$(geometry "$1")"
  read -r L R T B <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ,)"
  [ -n "$B" ] || fail "window $1 has no frame extents (step: $step)"
  convert screen.png -crop "70x$T+$((X + WIDTH + R - 70))+$((Y - T))" +repage -depth 8 txt:- |
    awk '
      NR > 1 { split($1, at, ","); column[at[1]] = column[at[1]] " " $3 }
      END {
        buttons = 0; width = 0
        for (x = 1; x <= 70; x++) {
          if (x < 70 && column[x] != column[0]) { width++; continue }
          if (width >= 4) buttons++
          width = 0
        }
        print buttons
      }'
}

# Box $1 (a message box or the about box) has a close button and neither a
# minimize nor a maximize button: the window manager allows neither action,
# and its frame shows one button where the main window's shows three. Without
# a window manager there is no frame, and the box is a plain dialog.
expect_close_only() {
  if [ -z "$window_manager" ]; then
    [ "$(xprop -id "$1" _NET_WM_WINDOW_TYPE)" = "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" ] ||
      fail "without a window manager the box is $(xprop -id "$1" _NET_WM_WINDOW_TYPE) (step: $step)"
    return
  fi
  local actions
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  case "$actions" in *_NET_WM_ACTION_CLOSE*) ;; *) fail "the box cannot be closed: $actions (step: $step)" ;; esac
  case "$actions" in
    *MINIMIZE* | *MAXIMIZE*) fail "the box may be minimized or maximized: $actions (step: $step)" ;;
  esac
  # The frame is drawn once the window manager has framed the box.
  local frame
  frame=$(frame_of "$1")
  wait_for 600 viewable "$frame" || fail "the box's frame is not on the screen (step: $step)"
  import -window root screen.png || fail "cannot capture the screen"
  locate_main
  local main_buttons box_buttons
  main_buttons=$(title_buttons "$main")
  box_buttons=$(title_buttons "$1")
  [ "$main_buttons" -eq 3 ] || fail "$main_buttons buttons found on the main window's title bar, not 3 (step: $step)"
  [ "$box_buttons" -eq 1 ] || {
    convert screen.png -crop "$(geometry "$1" | awk '{print $3 "x20+" $1 "+" $2 - 20}')" title.png
    fail "$box_buttons buttons on the box's title bar, not the close button alone (title.png) (step: $step)"
  }
}

# The about box, then a message box (the refused size of a hidden toolbar,
# whose two boxes are answered), each with a close button only.
scenario_frames() {
  step="the about box's frame"
  about_ok menu expect_close_only
  step="a message box's frame"
  menu toolbar
  wait_for 600 box_up || fail "no box for the refused size (step: $step)"
  expect_close_only "$(box_ids | head -1)"
  answer_size_boxes
}

# --- Documents that cannot be opened, and the passes' threads ------------------------

# The entries of /proc/PID/status the scenarios below read: threads, resident KB.
process_status() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status" 2>/dev/null; }
threads_now() { process_status Threads; }
resident_kb() { process_status VmRSS; }

# A dialog or normal window that was not on the screen before: its id in
# $new_window_id. $1: the windows before, as visible_windows listed them.
new_window_since() {
  new_window_id=$(comm -13 <(echo "$1") <(visible_windows | sort) | head -1)
  [ -n "$new_window_id" ]
}

# A named pipe chosen in the Open dialog (its path typed into the dialog's
# location field): the program does not wait for a writer, it answers at once
# with the one box of a document that cannot be opened, and the pipe is left
# as it was. (Passes are not counted here: what the dialog uncovers when it
# goes is the repaint rule's business, tested with the other commands.)
scenario_fifo_open() {
  step="open a named pipe from the Open dialog"
  mkfifo "$work/pipe.qrv" || fail "cannot make a named pipe"
  local windows_before
  windows_before=$(visible_windows | sort)
  menu open
  wait_for 200 new_window_since "$windows_before" || fail "no Open dialog (step: $step)"
  xdotool windowfocus --sync "$new_window_id" 2>/dev/null || true
  xdotool key ctrl+l
  xdotool type --delay 20 "$work/pipe.qrv"
  xdotool key Return
  wait_for 600 box_up || fail "no box within a minute of choosing the pipe: the program does not answer"
  [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes for the pipe"
  click_ok "$(box_ids)"
  alive
  [ -p "$work/pipe.qrv" ] || fail "the named pipe is gone"
}

# A document named on the command line that cannot be opened: every box the
# start-up shows is answered with OK, then the program ends by itself with
# the failed start-up's status 3, without a crash, and the main window never
# appeared.
scenario_startup_open() {
  step="start with a missing document"
  mkdir -p log.txt
  "$quorvane" "$work/missing.qrv" >/dev/null 2>stderr.txt </dev/null &
  pid=$!
  exited() { ! kill -0 "$pid" 2>/dev/null; }
  box_or_end() { exited || box_up; }
  local answered=0
  while ! exited; do
    wait_for 600 box_or_end || fail "neither a box nor the end of the program within a minute"
    exited && break
    [ "$answered" -lt 10 ] || fail "more than ten boxes at the start"
    # The topmost box (the layer lists windows bottom to top): a box that
    # came up inside another box's loop covers that one. Its OK is clicked
    # here, not with click_ok: there is no main window to rest the pointer on.
    local box frame X Y WIDTH HEIGHT
    box=$(box_ids | tail -1)
    frame=$(frame_of "$box")
    read -r X Y WIDTH HEIGHT <<<"$(geometry "$box")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 28)) click 1
    box_answered() { exited || gone_with_frame "$box" "$frame"; }
    wait_for 600 box_answered || fail "box $box still on screen after its OK button was clicked"
    answered=$((answered + 1))
  done
  wait "$pid"
  local status=$?
  pid=""
  [ "$status" -eq 3 ] || fail "exit status $status after the failed start-up, not 3"
  [ "$answered" -ge 1 ] || fail "no box said that the document cannot be opened"
  grep -q "ERROR: AddressSanitizer\|runtime error" stderr.txt && fail "the sanitizers reported a fault"
  [ -z "$(visible "无标题 - Quorvane")" ] || fail "a main window is on the screen"
  echo "real use ($scenario${window_manager:+ under $(basename "$window_manager")}) passed"
}

# The program at rest: its pass over (the view's last column drawn) and the
# thread count at most $1.
at_rest() { last_column_drawn && [ "$(threads_now)" -le "$1" ]; }

# Twenty Ctrl+N 50 ms apart nest twenty passes: they share one pool of worker
# threads (at most one per processor beyond the threads at rest), and once
# the last pass is over the thread count and the resident memory are back to
# where they were before the burst.
scenario_new_burst_threads() {
  step="at rest before the burst"
  wait_for 3000 last_column_drawn || fail "the first pass did not end within five minutes"
  # Threads at rest: the count the program settles to.
  steady_threads() { local a; a=$(threads_now); sleep 0.5; [ "$a" = "$(threads_now)" ] && rest=$a; }
  local rest=""
  wait_for 600 steady_threads || fail "the thread count does not settle"
  local resident_before
  resident_before=$(resident_kb)
  step="burst of twenty Ctrl+N"
  locate_main
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  ( peak=0
    while kill -0 "$pid" 2>/dev/null; do
      t=$(threads_now); [ -n "$t" ] && [ "$t" -gt "$peak" ] && { peak=$t; echo "$peak" >peak_threads; }
      sleep 0.05
    done ) &
  local sampler=$!
  local keys=() i
  for ((i = 0; i < 20; i++)); do keys+=(ctrl+n); done
  xdotool key --delay 50 "${keys[@]}"
  step="after the burst"
  burst_began() { [ "$(passes)" -ge 3 ]; }
  wait_for 600 burst_began || fail "the burst began no passes"
  wait_for 6000 at_rest "$rest" || fail "$(threads_now) threads ten minutes after the burst, $rest before it"
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  local peak processors resident_after
  peak=$(cat peak_threads)
  processors=$(nproc)
  [ "$peak" -le $((rest + processors + 1)) ] ||
    fail "$peak threads at the burst's peak: more than one pool of $processors beyond the $rest at rest"
  resident_after=$(resident_kb)
  if ldd "$quorvane" 2>/dev/null | grep -q 'libasan\|libtsan'; then
    # A sanitizer's allocator holds freed memory back on purpose (its quarantine).
    echo "note: built with a sanitizer; resident memory $resident_before KB before, $resident_after KB after, not compared"
  else
    # The C library keeps a little of what it freed; a pass's worth is not a little.
    [ "$resident_after" -le $((resident_before + 16384)) ] ||
      fail "resident memory $resident_after KB after the burst, $resident_before KB before it"
  fi
  echo "burst of New: $rest threads at rest, peak $peak; resident $resident_before KB before, $resident_after KB after"
}

# Two copies started at once in one folder, then Ctrl+N in each: log.txt
# holds the lines of all their passes, each line whole, against the log of
# one headless pass (the same lines as a window's pass at 500 x 250); both
# end with status 0 when closed. (Under a window manager a copy raised over
# the other makes the other's exposed view a pass of its own too: the passes
# are counted in draw_coordinates.txt, which both append to.)
scenario_same_folder() {
  step="one pass alone"
  mkdir -p alone
  (cd alone && "$quorvane" --headless alone.png >/dev/null 2>stderr.txt) || fail "the headless pass failed"
  local one
  one=$(stat -c %s alone/log.txt)
  log_size() { stat -c %s log.txt 2>/dev/null || echo 0; }
  # Every pass begun is written in full, at least $1 of them, and both copies
  # wait for events (so that no pass is under way or about to begin).
  settled() {
    local n
    n=$(passes)
    [ "$n" -ge "$1" ] && [ "$(log_size)" -eq $((n * one)) ] &&
      program_idle "$pid" && program_idle "$other_pid" && [ "$(passes)" -eq "$n" ]
  }
  step="two copies at once"
  "$quorvane" >/dev/null 2>stderr.txt </dev/null &
  pid=$!
  "$quorvane" >/dev/null 2>stderr_other.txt </dev/null &
  other_pid=$!
  local mains=""
  two_mains() { mains=$(visible "无标题 - Quorvane"); [ "$(echo "$mains" | grep -c .)" -eq 2 ]; }
  wait_for 600 two_mains || fail "two main windows did not appear (windows: $(visible_ids | wc -l))"
  wait_for 3000 settled 2 ||
    fail "log.txt has $(log_size) bytes after $(passes) passes of $one bytes each"
  step="ctrl+n in each"
  local window before
  before=$(passes)
  for window in $mains; do
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key ctrl+n
  done
  wait_for 3000 settled $((before + 2)) ||
    fail "log.txt has $(log_size) bytes after $(passes) passes of $one bytes each"
  whole_copies_of log.txt "$(passes)" alone/log.txt || fail "two copies in one folder wrote parts of lines"
  echo "two copies in one folder: $(passes) passes, every line whole"
  step="close both"
  for window in $mains; do
    "$wm_close" "$window" || fail "cannot send WM_DELETE_WINDOW"
  done
  wait "$other_pid"
  local status=$?
  other_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status of the second copy after the close"
  expect_exit
  rm -rf alone log.txt
}

start_server
case "$scenario" in
  slow_wm)
    [ -n "$wm_pid" ] || fail "slow_wm needs a window manager"
    # The window manager stopped for the program's first seconds.
    kill -STOP "$wm_pid"
    ( sleep 5; kill -CONT "$wm_pid" ) &
    start_program
    step="after the slow start"
    locate_main
    [ "$MX" -le 10 ] && [ "$MY" -le 40 ] || fail "the main window is at ($MX, $MY), not at the corner"
    expect_quiet
    ;;
  late_exposure)
    [ -n "$wm_pid" ] || fail "late_exposure needs a window manager"
    start_program
    scenario_late_exposure
    ;;
  failed_open)
    mkdir -p "config/Local AppWizard-Generated Applications"
    printf '[Recent File List]\nFile1=%s\n' "$work/vanished.qrv" \
      >"config/Local AppWizard-Generated Applications/Quorvane.ini"
    start_program
    scenario_failed_open
    ;;
  erase)
    start_program with_log
    scenario_erase
    ;;
  startup_open)
    scenario_startup_open
    exit 0
    ;;
  fifo_open)
    start_program
    scenario_fifo_open
    ;;
  new_burst_threads)
    start_program
    scenario_new_burst_threads
    ;;
  same_folder)
    scenario_same_folder
    exit 0
    ;;
  bars | resize | popups | burst | commands | save_as | box_pass | frames)
    start_program
    "scenario_$scenario"
    ;;
  *) fail "unknown scenario" ;;
esac
close_program
exit 0
