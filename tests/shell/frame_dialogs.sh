#!/usr/bin/env bash
# The built Quorvane's frame and dialogs in real use: on a private 1024 x 768
# Xvfb server, with or without a window manager, driven by real input
# (xdotool). Every check waits for what it expects (a minute at most) and
# decides on what the screen, the files and the program's exit show.
#
#   frame_dialogs.sh SCENARIO QUORVANE WM_CLOSE XVFB_SH WORK_DIR [WINDOW_MANAGER]
#
# Scenarios:
#   drag      the frame resized in small steps to refused sizes (under a window
#             manager by dragging its corner): one box on the screen at a time,
#             each OK takes one away, only the size the drag ended on shows its
#             pair; back at 500 x 250 one pass draws it and no box is left;
#             closing the main window while a box is up ends the program.
#   print     Print to File from the print dialog (titled in the program's
#             language, centred on the main window): a PDF, then a PostScript
#             file, each of one page with the preview's caption "My Test".
#   preview   Print Preview three times: whole on the screen, near the main
#             window, with the keyboard focus (Escape closes it).
#   dialogs   Open and Save As titled 打开 and 另存为, and nothing from the
#             toolkit's settings store on standard error.
#   recent    a recent file with a 240-character name: the File menu stays narrow.
set -u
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
wm_pid=""

cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  bash "$xvfb_sh" stop "$work/xvfb" >/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario${window_manager:+ under $(basename "$window_manager")}): $* (step: $step)" >&2
  [ -f draw_coordinates.txt ] && sed 's/^/  draw_coordinates.txt: /' draw_coordinates.txt | tail -6 >&2
  [ -f stderr.txt ] && sed 's/^/  program stderr: /' stderr.txt | tail -20 >&2
  import -window root failure.png 2>/dev/null
  exit 1
}

# shellcheck source=wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

# A minute, in the tenths wait_for counts.
readonly MINUTE=600

# Waits up to $1 seconds for the command after it to succeed, for commands
# that take a while themselves (a screen capture).
wait_seconds() {
  local until=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

passes() {
  local n
  n=$(grep -c '^No input file yet$' draw_coordinates.txt 2>/dev/null)
  echo "${n:-0}"
}
last_region() { grep '^Client region' draw_coordinates.txt 2>/dev/null | tail -1; }

# The ids of the windows on the screen (asked again when a window vanished
# while xdotool looked at it).
visible_ids() {
  local i ids
  for ((i = 0; i < 10; i++)); do
    ids=$(xdotool search --onlyvisible --name '' 2>/dev/null) && [ -n "$ids" ] && break
    sleep 0.05
  done
  echo "$ids"
}
name_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
type_of() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.*_NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p'; }
# The visible windows named exactly $1.
visible() {
  local id
  for id in $(visible_ids); do [ "$(name_of "$id")" = "$1" ] && echo "$id"; done
}
shown() { [ -n "$(visible "$1")" ]; }
gone() { [ -z "$(visible "$1")" ]; }
# The layer's message boxes: dialogs that carry the application title.
box_ids() {
  local id
  for id in $(visible Quorvane); do [ "$(type_of "$id")" = DIALOG ] && echo "$id"; done
}
boxes() { box_ids | wc -l; }
box_up() { [ "$(boxes)" -ge 1 ]; }
no_box() { [ "$(boxes)" -eq 0 ]; }

# "x y width height" of window $1's own area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
# "left right top bottom" of the window manager's frame around window $1.
frame_extents() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ,)
  echo "${e:-0 0 0 0}"
}

main=""
locate_main() {
  main_shown() { main=$(visible "无标题 - Quorvane" | head -1) && [ -n "$main" ]; }
  wait_for "$MINUTE" main_shown || fail "no main window"
  read -r MX MY MW MH <<<"$(geometry "$main")"
}

# Clicks the OK button of box $1 (centred at its foot); the box must go.
click_ok() {
  local X Y W H
  read -r X Y W H <<<"$(geometry "$1")"
  xdotool mousemove --sync $((X + W / 2)) $((Y + H - 28)) click 1
  box_went() { ! box_ids | grep -qx "$1"; }
  wait_for 100 box_went "$1" || fail "box $1 still up ten seconds after its OK"
}

start_server() {
  export XDG_CONFIG_HOME="$work/config"
  export HOME="$work/home"  # the toolkit's recent files and print settings stay here
  mkdir -p "$HOME"
  # A desktop without a session bus, as the tests' machine is.
  unset DBUS_SESSION_BUS_ADDRESS GSETTINGS_BACKEND
  bash "$xvfb_sh" start "$work/xvfb" 1024x768x24 >/dev/null || fail "no Xvfb"
  DISPLAY=$(cat "$work/xvfb/display")
  export DISPLAY
  if [ -n "$window_manager" ]; then
    "$window_manager" >wm.log 2>&1 </dev/null &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for "$MINUTE" wm_running || fail "the window manager $window_manager did not start"
  fi
}

# Starts the program (its log.txt a folder, so that no pass writes gigabytes)
# and waits for its window and first pass.
start_program() {
  step="start"
  mkdir -p log.txt
  "$quorvane" >/dev/null 2>stderr.txt </dev/null &
  pid=$!
  wait_for "$MINUTE" shown "无标题 - Quorvane" || fail "the main window did not appear"
  first_pass() { [ "$(passes)" -ge 1 ]; }
  wait_for "$MINUTE" first_pass || fail "no pass began at the start"
  locate_main
}

# Waits for the program to end after a close; exit status 0 required.
expect_exit() {
  exited() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for "$MINUTE" exited || fail "the program did not end within a minute of the close"
  wait "$pid"
  local status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after the close"
  grep -q "assertion failed" stderr.txt && fail "wxWidgets reported failed assertions"
  echo "frame and dialogs ($scenario${window_manager:+ under $(basename "$window_manager")}) passed"
}

close_program() {
  step="close"
  locate_main
  xdotool key Escape
  "$wm_close" "$main" || fail "cannot send WM_DELETE_WINDOW"
  expect_exit
}

# --- drag ----------------------------------------------------------------------

# Grows the frame by five steps of 10 x 6 pixels, 50 ms apart ($1 = -1: shrinks
# it), ending at a refused size: under a window manager by dragging the
# corner of its frame, without one by sizing it from outside.
drag_frame() {
  local sign=$1 i X Y W H L R T B
  locate_main
  read -r X Y W H <<<"$(geometry "$main")"
  if [ -n "$window_manager" ]; then
    read -r L R T B <<<"$(frame_extents "$main")"
    xdotool mousemove --sync $((X + W + R - 2)) $((Y + H + B - 2)) mousedown 1
    for ((i = 0; i < 5; i++)); do
      xdotool mousemove_relative --sync -- $((sign * 10)) $((sign * 6))
      sleep 0.05
    done
    xdotool mouseup 1
  else
    for ((i = 1; i <= 5; i++)); do
      xdotool windowsize "$main" $((W + sign * 10 * i)) $((H + sign * 6 * i))
      sleep 0.05
    done
  fi
}

# Answers the boxes one by one until none comes for fifteen seconds (the
# boxes of a refused size follow one another at once): never more than one on
# the screen, and at most $1 OKs. Prints how many were needed.
answer_boxes() {
  local most=$1 answered=0
  while wait_seconds 15 box_up; do
    [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes on the screen at once"
    [ "$answered" -lt "$most" ] || fail "more than $most boxes for one drag"
    click_ok "$(box_ids | head -1)"
    answered=$((answered + 1))
  done
  echo "$answered"
}

scenario_drag() {
  step="drag to refused sizes"
  drag_frame 1
  wait_for "$MINUTE" box_up || fail "no box for the refused sizes"
  local before_answers answered
  before_answers=$(passes)
  # The box of the first step, then the pair of the size the drag ended on.
  answered=$(answer_boxes 3) || exit 1
  [ "$answered" -ge 2 ] || fail "only $answered boxes for a drag to a refused size"
  no_box || fail "a box is left after the drag's boxes were answered"
  [ "$(passes)" -le $((before_answers + 1)) ] ||
    fail "$(($(passes) - before_answers)) passes began while the drag's boxes were answered"

  step="drag back to 500 x 250"
  local before
  drag_frame -1
  # Each step's refused size goes by; a box may show for the first one.
  answer_boxes 3 >/dev/null || exit 1
  back() { [ "$(last_region)" = "Client region:origin:(0,0)w:500,h:250" ]; }
  wait_for "$MINUTE" back || fail "no pass drew the view at 500 x 250 again"
  before=$(passes)
  sleep 2  # nothing more may come: no box, no pass
  no_box || fail "a box is left after the return to 500 x 250"
  [ "$(passes)" -eq "$before" ] || fail "passes went on after the return to 500 x 250"

  step="close with a box up"
  drag_frame 1
  wait_for "$MINUTE" box_up || fail "no box for the refused sizes"
  locate_main
  if [ -n "$window_manager" ]; then
    # The frame's close button: the rightmost of its title bar.
    local L R T B
    read -r L R T B <<<"$(frame_extents "$main")"
    xdotool mousemove --sync $((MX + MW + R - 12)) $((MY - T / 2)) click 1
  else
    "$wm_close" "$main" || fail "cannot send WM_DELETE_WINDOW"
  fi
  expect_exit
}

# --- print -----------------------------------------------------------------------

# The print dialog's window, once it is up.
print_dialog=""
open_print_dialog() {
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key ctrl+p
  dialog_up() { print_dialog=$(visible "打印" | head -1) && [ -n "$print_dialog" ]; }
  wait_for "$MINUTE" dialog_up || fail "no print dialog titled 打印 (windows: $(for i in $(visible_ids); do name_of "$i"; done | sort -u | tr '\n' ' '))"
}

# The centre of window $1 with its frame, "x y".
centre_of() {
  local X Y W H L R T B
  read -r X Y W H <<<"$(geometry "$1")"
  read -r L R T B <<<"$(frame_extents "$1")"
  echo $(((X - L + X + W + R) / 2)) $(((Y - T + Y + H + B) / 2))
}

# True when the screen shows some text (dark pixels) in the area $1 (WxH+X+Y).
text_in() {
  local darkest
  darkest=$(import -window root -crop "$1" -colorspace gray -format '%[fx:minima]' info: 2>/dev/null)
  awk -v d="${darkest:-1}" 'BEGIN { exit !(d < 0.4) }'
}

# Print to File in format $1 (PDF or PostScript) into $2: the file printer
# chosen in the dialog's list (its first row), the format from the options it
# shows, then Print.
print_to_file() {
  local format=$1 file=$2 X Y W H row_x row_y
  open_print_dialog
  read -r X Y W H <<<"$(geometry "$print_dialog")"
  row_x=$((X + 83))
  row_y=$((Y + 86))
  # The list fills in its own time; the file printer's options ("Output
  # format:") appear below it once the row is selected.
  selected() {
    xdotool mousemove --sync "$row_x" "$row_y" click 1
    sleep 0.2
    text_in "100x20+$((X + 290))+$((Y + 285))"
  }
  wait_seconds 60 selected || fail "the print dialog shows no options for Print to File"
  if [ "$format" = PostScript ]; then
    read -r X Y W H <<<"$(geometry "$print_dialog")"
    xdotool mousemove --sync $((X + W - 159)) $((Y + 295)) click 1
  fi
  # A double click on the printer prints.
  xdotool mousemove --sync "$row_x" "$row_y" click --repeat 2 --delay 80 1
  printed() { [ -s "$file" ] && gone "打印"; }
  wait_for "$MINUTE" printed || fail "no $file a minute after Print"
}

scenario_print() {
  step="print dialog centred on the main window"
  locate_main
  xdotool windowmove --sync "$main" 260 180 2>/dev/null || xdotool windowmove "$main" 260 180
  moved() { locate_main; [ "$MX" -ge 200 ] && [ "$MY" -ge 150 ]; }
  wait_for "$MINUTE" moved || fail "the main window did not move"
  open_print_dialog
  local cx cy dx dy
  read -r cx cy <<<"$(centre_of "$main")"
  read -r dx dy <<<"$(centre_of "$print_dialog")"
  [ $((dx - cx)) -le 40 ] && [ $((cx - dx)) -le 40 ] && [ $((dy - cy)) -le 40 ] && [ $((cy - dy)) -le 40 ] ||
    fail "the print dialog is centred at ($dx, $dy), the main window at ($cx, $cy)"
  xdotool key Escape
  wait_for "$MINUTE" gone "打印" || fail "the print dialog did not close on Escape"

  step="print to a PDF file"
  local before
  before=$(passes)
  print_to_file PDF output.pdf
  [ "$(passes)" -gt "$before" ] || fail "printing ran no pass"
  pdfinfo output.pdf | grep -Eq '^Pages: +1$' || fail "output.pdf: $(pdfinfo output.pdf 2>&1 | grep -i pages)"
  [ "$(pdftotext output.pdf - | tr -d '\f' | sed '/^$/d')" = "My Test" ] ||
    fail "output.pdf says \"$(pdftotext output.pdf - | head -3)\", not the preview's \"My Test\""

  step="print to a PostScript file"
  print_to_file PostScript output.ps
  file output.ps | grep -q "PostScript document" || fail "output.ps is $(file -b output.ps)"
  grep -q '^%%Pages: 1$' output.ps || fail "output.ps: $(grep '^%%Pages' output.ps)"
  grep -c '^%%Page: ' output.ps | grep -qx 1 || fail "output.ps has $(grep -c '^%%Page: ' output.ps) pages"
  no_box || fail "a box after printing"
}

# --- preview ---------------------------------------------------------------------

scenario_preview() {
  local round preview X Y W H L R T B
  for round in 1 2 3; do
    step="print preview ($round)"
    locate_main
    xdotool mousemove --sync $((MX + 30)) $((MY + 12)) click 1
    sleep 0.5
    xdotool mousemove --sync $((MX + 60)) $((MY + 169)) click 1
    wait_for "$MINUTE" shown "打印预览" || fail "no preview window"
    preview=$(visible "打印预览" | head -1)
    # Whole on the screen with its frame, near the main window.
    read -r X Y W H <<<"$(geometry "$preview")"
    read -r L R T B <<<"$(frame_extents "$preview")"
    [ $((X - L)) -ge 0 ] && [ $((Y - T)) -ge 0 ] && [ $((X + W + R)) -le 1024 ] && [ $((Y + H + B)) -le 768 ] ||
      fail "the preview is at ($X, $Y), $W x $H, not whole on the 1024 x 768 screen"
    [ $((X - MX)) -le 100 ] && [ $((Y - MY)) -le 100 ] ||
      fail "the preview opens at ($X, $Y), far from the main window at ($MX, $MY)"
    has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$preview" ]; }
    wait_for "$MINUTE" has_focus || fail "the preview has not the keyboard focus ($(xdotool getwindowfocus))"
    xdotool key Escape
    wait_for "$MINUTE" gone "打印预览" || fail "Escape did not close the preview"
  done
}

# --- dialogs ---------------------------------------------------------------------

# Command $1 (keys) opens a dialog titled $2; Escape closes it.
dialog_titled() {
  local keys=$1 title=$2
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key "$keys"
  wait_for "$MINUTE" shown "$title" ||
    fail "no dialog titled $title (windows: $(for i in $(visible_ids); do name_of "$i"; done | sort -u | tr '\n' ' '))"
  xdotool windowfocus --sync "$(visible "$title" | head -1)" 2>/dev/null
  xdotool key Escape
  wait_for "$MINUTE" gone "$title" || fail "the dialog $title did not close on Escape"
}

scenario_dialogs() {
  step="open"
  dialog_titled ctrl+o "打开"
  step="save as"
  locate_main
  xdotool mousemove --sync $((MX + 30)) $((MY + 12)) click 1
  sleep 0.5
  xdotool mousemove --sync $((MX + 60)) $((MY + 116)) click 1
  wait_for "$MINUTE" shown "另存为" ||
    fail "no dialog titled 另存为 (windows: $(for i in $(visible_ids); do name_of "$i"; done | sort -u | tr '\n' ' '))"
  xdotool windowfocus --sync "$(visible "另存为" | head -1)" 2>/dev/null
  xdotool key Escape
  wait_for "$MINUTE" gone "另存为" || fail "the Save As dialog did not close on Escape"
  step="standard error"
  grep -q dconf stderr.txt && fail "$(grep -c dconf stderr.txt) lines of the settings store on standard error"
  return 0
}

# --- recent ----------------------------------------------------------------------

scenario_recent() {
  step="file menu with a long recent file"
  locate_main
  xdotool mousemove --sync $((MX + 30)) $((MY + 12)) click 1
  local menu="" id width
  menu_up() {
    for id in $(visible_ids); do
      case "$(type_of "$id")" in DROPDOWN_MENU | POPUP_MENU | MENU) menu=$id; return 0 ;; esac
    done
    return 1
  }
  wait_for "$MINUTE" menu_up || fail "the File menu did not open"
  width=$(geometry "$menu" | awk '{print $3}')
  [ "$width" -le 400 ] || fail "the File menu is $width pixels wide"
  xdotool key Escape
}

start_server
case "$scenario" in
  recent)
    mkdir -p "config/Local AppWizard-Generated Applications"
    printf '[Recent File List]\nFile1=%s/%s.qrv\n' "$work" "$(printf 'n%.0s' {1..240})" \
      >"config/Local AppWizard-Generated Applications/Quorvane.ini"
    start_program
    scenario_recent
    close_program
    ;;
  drag)
    start_program
    scenario_drag
    ;;
  print | preview | dialogs)
    start_program
    "scenario_$scenario"
    close_program
    ;;
  *) step="start"; fail "unknown scenario" ;;
esac
exit 0
