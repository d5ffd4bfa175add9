#!/usr/bin/env bash
# The built Quorvane's frame and dialogs in real use: on a private 1024 x 768
# Xvfb server, with or without a window manager, driven by real input
# (xdotool), with the steps it shares with real_use.sh (window_steps.sh).
# Every step waits until what it causes is seen, failing only after a minute
# or more; that no box is left and no pass more began is checked at the known
# point real_use.sh's header describes (the about box, opened from the Help
# menu, on the screen). It decides on what the screen, the files and the
# program's exit show.
#
#   frame_dialogs.sh SCENARIO QUORVANE WM_CLOSE XVFB_SH WORK_DIR [WINDOW_MANAGER]
#
# Scenarios:
#   drag      the frame resized in small steps to refused sizes (under a window
#             manager by dragging its corner): one box on the screen at a time,
#             the boxes of the sizes on the way withdrawn, so that only the
#             size the drag ended on shows its pair; back at 500 x 250 a pass
#             draws it with no box on the screen and none after it; closing
#             the main window while a box is up ends the program.
#   print     Print to File from the print dialog (titled in the program's
#             language, centred on the main window): a PDF, then a PostScript
#             file, each of one page with the preview's caption "My Test", and
#             none of the toolkit's warnings on standard error.
#   landscape Landscape chosen in Print Setup: the preview widened, the PDF
#             file's page landscape A4, the PostScript file's page landscape,
#             and none of the toolkit's warnings on standard error.
#   preview   Print Preview three times: whole on the screen, near the main
#             window, with the keyboard focus (Escape closes it).
#   dialogs   Open and Save As titled 打开 and 另存为, and nothing from the
#             toolkit's settings store on standard error.
#   recent    a recent file with a 240-character name: the File menu stays narrow.
#   save      Save over a file the program did not write asks first (否 keeps
#             it), the box following the main window's maximize and restore
#             with the keyboard focus; 是 replaces it, and Save asks no more.
set -u
suite="frame and dialogs"
# shellcheck source=window_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_steps.sh" "$@"

# The toolkit's recent files and print settings stay in the work folder, on a
# desktop without a session bus, as the tests' machine is.
export HOME="$work/home"
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS GSETTINGS_BACKEND

# "left right top bottom" of the window manager's frame around window $1.
frame_extents() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ,)
  echo "${e:-0 0 0 0}"
}

# The names of the windows on the screen, for a failure's message.
window_names() { windows_on_screen | cut -d' ' -f3- | sort -u | tr '\n' ' '; }

# --- drag ----------------------------------------------------------------------

# Grows the frame by five steps of 10 x 6 pixels, 50 ms apart ($1 = -1: shrinks
# it), ending at a refused size: under a window manager by dragging the
# corner of its frame, without one by sizing it from outside. Returns once
# the window has the size the drag ended on, so that the server has sent the
# program every event of the drag.
drag_frame() {
  local sign=$1 i X Y W H L R T B
  locate_main
  read -r X Y W H <<<"$(geometry "$main")"
  if [ -n "$window_manager" ]; then
    read -r L R T B <<<"$(frame_extents "$main")"
    xdotool mousemove --sync $((X + W + R - 2)) $((Y + H + B - 2)) mousedown 1
    for ((i = 0; i < 5; i++)); do
      xdotool mousemove_relative --sync -- $((sign * 10)) $((sign * 6))
      sleep 0.05  # the drag's pace, as a hand moves
    done
    xdotool mouseup 1
  else
    for ((i = 1; i <= 5; i++)); do
      xdotool windowsize "$main" $((W + sign * 10 * i)) $((H + sign * 6 * i))
      sleep 0.05  # the drag's pace, as a hand moves
    done
  fi
  local width=$((W + sign * 50)) height=$((H + sign * 30))
  sized() { locate_main; [ "$MW" -eq "$width" ] && [ "$MH" -eq "$height" ]; }
  wait_for 600 sized || fail "the window is $MW x $MH after the drag, not $width x $height (step: $step)"
}

# Answers the boxes one by one as they come, never more than one on the
# screen and at most $1 OKs, until the known point shows that none is left
# (known_passes set there); `answered` tells how many were needed.
answer_boxes() {
  local most=$1
  answered=0
  until known_point_unless_box; do
    [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes on the screen at once (step: $step)"
    [ "$answered" -lt "$most" ] || fail "more than $most boxes for one drag (step: $step)"
    click_ok "$(box_ids | head -1)"
    answered=$((answered + 1))
  done
}

# The centre of window $1 with its frame, "x y".
centre_of() {
  local X Y W H L R T B
  read -r X Y W H <<<"$(geometry "$1")"
  read -r L R T B <<<"$(frame_extents "$1")"
  echo $(((X - L + X + W + R) / 2)) $(((Y - T + Y + H + B) / 2))
}

# True when window $1 is centred on the main window, within $2 pixels.
centred_on_main() {
  local cx cy bx by
  read -r cx cy <<<"$(centre_of "$main")"
  read -r bx by <<<"$(centre_of "$1")"
  [ $((bx - cx)) -le "$2" ] && [ $((cx - bx)) -le "$2" ] && [ $((by - cy)) -le "$2" ] &&
    [ $((cy - by)) -le "$2" ]
}

# Gives the main window the keyboard focus while a box is up and waits until
# one box is on the screen and has taken the focus back: a box takes it once
# the program has handled the events that came before, so the boxes of sizes
# the window has left are gone by then.
settle_boxes() {
  locate_main
  xdotool windowfocus "$main" 2>/dev/null
  one_box_focused() {
    [ "$(boxes)" -eq 1 ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(box_ids)" ]
  }
  wait_for 600 one_box_focused ||
    fail "no single box took the focus back ($(boxes) boxes, focus on $(xdotool getwindowfocus); step: $step)"
}

scenario_drag() {
  step="drag to refused sizes"
  drag_frame 1
  wait_for 600 box_up || fail "no box for the refused sizes (step: $step)"
  settle_boxes
  # Only the pair of the size the drag ended on is left.
  local before_answers
  before_answers=$(passes)
  # Under a window manager the server may expose the frame once more after
  # the size change, which asks for a second paint at the same size: its pair
  # again (seen beside stress-ng, about one run in six), never an in-between
  # size's box, which the count would show as an odd number or more than four.
  local most=2
  [ -n "$window_manager" ] && most=4
  answer_boxes $((most + 1))
  [ "$answered" -eq 2 ] || [ "$answered" -eq "$most" ] ||
    fail "$answered boxes after the drag ended at a refused size, not its pair"
  echo "drag to refused sizes: $answered boxes, $((known_passes - before_answers)) passes while answered"
  [ "$known_passes" -le $((before_answers + 1)) ] ||
    fail "$((known_passes - before_answers)) passes began while the drag's boxes were answered"
  expected=$known_passes

  step="drag back to 500 x 250"
  # A refused size writes no region line, so the last one is still the first
  # pass's 500 x 250 until a new pass draws: only a region line more counts.
  local regions_before
  regions_before=$(regions)
  drag_frame -1
  # Each step's refused size goes by, its box withdrawn when the next comes;
  # the pass at 500 x 250 draws with no box left on the screen.
  at_500() {
    [ "$(regions)" -gt "$regions_before" ] &&
      [ "$(last_region)" = "Client region:origin:(0,0)w:500,h:250" ]
  }
  wait_for 600 at_500 || fail "no pass drew the view at 500 x 250 again"
  wait_for 600 no_box || fail "$(boxes) boxes stay on the screen after the drag ended at 500 x 250"
  # Nothing more comes: no box, no pass.
  known_point
  expected=$known_passes
  expect_quiet

  step="close with a box up"
  drag_frame 1
  wait_for 600 box_up || fail "no box for the refused sizes (step: $step)"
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
  wait_for 600 dialog_up || fail "no print dialog titled 打印 (windows: $(window_names))"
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
  # format:") appear below it once the row is selected. A click before the
  # list is filled selects nothing and is made again.
  options_shown() { text_in "100x20+$((X + 290))+$((Y + 285))"; }
  local tries
  for ((tries = 0; tries < 12; tries++)); do
    xdotool mousemove --sync "$row_x" "$row_y" click 1
    wait_for_quick options_shown && break
  done
  options_shown || fail "the print dialog shows no options for Print to File"
  if [ "$format" = PostScript ]; then
    read -r X Y W H <<<"$(geometry "$print_dialog")"
    xdotool mousemove --sync $((X + W - 159)) $((Y + 295)) click 1
  fi
  # A double click on the printer prints.
  xdotool mousemove --sync "$row_x" "$row_y" click --repeat 2 --delay 80 1
  # Both formats end with an end-of-file comment once the job is written.
  printed() { tail -c 1024 "$file" 2>/dev/null | grep -q '%%EOF' && gone "打印"; }
  wait_for 600 printed || fail "no $file a minute after Print"
}

scenario_print() {
  step="print dialog centred on the main window"
  locate_main
  xdotool windowmove --sync "$main" 260 180 2>/dev/null || xdotool windowmove "$main" 260 180
  moved() { locate_main; [ "$MX" -ge 200 ] && [ "$MY" -ge 150 ]; }
  wait_for 600 moved || fail "the main window did not move"
  open_print_dialog
  local cx cy dx dy
  read -r cx cy <<<"$(centre_of "$main")"
  read -r dx dy <<<"$(centre_of "$print_dialog")"
  [ $((dx - cx)) -le 40 ] && [ $((cx - dx)) -le 40 ] && [ $((dy - cy)) -le 40 ] && [ $((cy - dy)) -le 40 ] ||
    fail "the print dialog is centred at ($dx, $dy), the main window at ($cx, $cy)"
  xdotool key Escape
  wait_for 600 gone "打印" || fail "the print dialog did not close on Escape"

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
  toolkit_quiet
  # The dialog goes at the double click's second press; the rest of that
  # click reaches the main window beneath, where the File menu's title may lie.
  menu_up && xdotool key Escape
  wait_for 600 no_menu || fail "a menu stays open after printing"
}

# --- landscape -------------------------------------------------------------------

# Standard error holds none of the toolkit's warnings (the print dialog's
# and the preview's among them).
toolkit_quiet() {
  ! grep -E "WARNING \*\*|Gtk-WARNING|Gtk-CRITICAL" stderr.txt >/dev/null ||
    fail "the toolkit's warnings on standard error: $(grep -E 'WARNING|CRITICAL' stderr.txt | head -3)"
}

# The print preview's window once it is up, in `preview`, and its width in
# `preview_width`; closed again with Escape.
preview_width_now() {
  menu preview
  wait_for 600 shown "打印预览" || fail "no preview window (step: $step)"
  preview=$(visible "打印预览" | head -1)
  read -r _ _ preview_width _ <<<"$(geometry "$preview")"
  press_until Escape "$preview" gone "打印预览" || fail "Escape did not close the preview (step: $step)"
}

# Print Setup's dialog: Landscape, then Apply (both found from the dialog's
# corners, as a user finds them).
choose_landscape() {
  menu setup
  wait_for 600 shown "Page Setup" || fail "no page setup dialog (windows: $(window_names))"
  local dialog X Y W H
  dialog=$(visible "Page Setup" | head -1)
  read -r X Y W H <<<"$(geometry "$dialog")"
  # The dialog draws its rows in its own time: the label beside the button first.
  landscape_label() { text_in "60x14+$((X + 155))+$((Y + H - 68))"; }
  wait_for 600 landscape_label || fail "the page setup dialog shows no Landscape row"
  xdotool mousemove --sync $((X + 113)) $((Y + H - 61)) click 1
  xdotool mousemove --sync $((X + W - 51)) $((Y + H - 25)) click 1
  wait_for 600 gone "Page Setup" || fail "the page setup dialog stayed after Apply"
}

# Landscape chosen in Print Setup: the preview is as much wider as the page
# is, the PDF file's page is landscape A4 with the caption upright (no
# rotation), the PostScript file's page says it is landscape.
scenario_landscape() {
  step="upright preview"
  preview_width_now
  local upright=$preview_width
  step="landscape chosen"
  choose_landscape
  step="landscape preview"
  preview_width_now
  [ $((preview_width * 100)) -ge $((upright * 125)) ] ||
    fail "the landscape preview is $preview_width pixels wide, the upright one $upright"
  step="landscape PDF"
  print_to_file PDF output.pdf
  pdfinfo output.pdf | grep -Eq '^Page size: +841.89 x 595.276 pts' ||
    fail "output.pdf: $(pdfinfo output.pdf | grep -i 'page size')"
  pdfinfo output.pdf | grep -Eq '^Page rot: +0$' || fail "output.pdf: $(pdfinfo output.pdf | grep -i 'rot')"
  [ "$(pdftotext output.pdf - | tr -d '\f' | sed '/^$/d')" = "My Test" ] ||
    fail "output.pdf says \"$(pdftotext output.pdf - | head -3)\", not \"My Test\""
  step="landscape PostScript"
  print_to_file PostScript output.ps
  toolkit_quiet
  grep -q '^%%PageOrientation: Landscape$' output.ps ||
    fail "output.ps: $(grep '^%%PageOrientation' output.ps)"
  # The caption lies along the upright paper's left edge: its box is taller than wide.
  local x1 y1 x2 y2
  read -r x1 y1 x2 y2 <<<"$(sed -n 's/^%%PageBoundingBox: //p' output.ps)"
  [ $((y2 - y1)) -gt $((x2 - x1)) ] || fail "output.ps: the caption is not turned ($x1 $y1 $x2 $y2)"
  menu_up && xdotool key Escape
  wait_for 600 no_menu || fail "a menu stays open after printing"
}

# --- preview ---------------------------------------------------------------------

scenario_preview() {
  local round preview X Y W H L R T B
  for round in 1 2 3; do
    step="print preview ($round)"
    menu preview
    locate_main
    wait_for 600 shown "打印预览" || fail "no preview window"
    preview=$(visible "打印预览" | head -1)
    # Whole on the screen with its frame, near the main window.
    read -r X Y W H <<<"$(geometry "$preview")"
    read -r L R T B <<<"$(frame_extents "$preview")"
    [ $((X - L)) -ge 0 ] && [ $((Y - T)) -ge 0 ] && [ $((X + W + R)) -le 1024 ] && [ $((Y + H + B)) -le 768 ] ||
      fail "the preview is at ($X, $Y), $W x $H, not whole on the 1024 x 768 screen"
    [ $((X - MX)) -le 100 ] && [ $((Y - MY)) -le 100 ] ||
      fail "the preview opens at ($X, $Y), far from the main window at ($MX, $MY)"
    has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$preview" ]; }
    wait_for 600 has_focus || fail "the preview has not the keyboard focus ($(xdotool getwindowfocus))"
    xdotool key Escape
    wait_for 600 gone "打印预览" || fail "Escape did not close the preview"
  done
}

# --- dialogs ---------------------------------------------------------------------

# Command $1 (keys) opens a dialog titled $2; Escape closes it.
dialog_titled() {
  local keys=$1 title=$2
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key "$keys"
  wait_for 600 shown "$title" ||
    fail "no dialog titled $title (windows: $(window_names))"
  local dialog
  dialog=$(visible "$title" | head -1)
  press_until Escape "$dialog" gone "$title" || fail "the dialog $title did not close on Escape"
}

scenario_dialogs() {
  step="open"
  dialog_titled ctrl+o "打开"
  step="save as"
  menu save_as
  wait_for 600 shown "另存为" ||
    fail "no dialog titled 另存为 (windows: $(window_names))"
  local dialog
  dialog=$(visible "另存为" | head -1)
  press_until Escape "$dialog" gone "另存为" || fail "the Save As dialog did not close on Escape"
  step="standard error"
  grep -q dconf stderr.txt && fail "$(grep -c dconf stderr.txt) lines of the settings store on standard error"
  return 0
}

# --- recent ----------------------------------------------------------------------

scenario_recent() {
  step="file menu with a long recent file"
  click_main "${MENU[file]}" 12
  wait_for 600 menu_up || fail "the File menu did not open"
  local width
  width=$(geometry "$(menu_ids | head -1)" | awk '{print $3}')
  [ "$width" -le 400 ] || fail "the File menu is $width pixels wide"
  xdotool key Escape
  wait_for 600 no_menu || fail "the File menu stayed open after Escape"
}

# --- save ------------------------------------------------------------------------

foreign="文档 测试.txt"

# The foreign file still holds what it held.
foreign_kept() {
  [ "$(cat "$work/$foreign")" = "测试" ] || fail "$foreign holds \"$(head -c 40 "$work/$foreign")\" (step: $step)"
}

# Ctrl+S in the main window; waits for the one box that asks, in `box`.
save_asks() {
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key ctrl+s
  wait_for 600 box_up || fail "Save over $foreign asked nothing (step: $step)"
  [ "$(boxes)" -eq 1 ] || fail "$(boxes) boxes for one Save (step: $step)"
  box=$(box_ids)
  foreign_kept
}

# True when the one box on the screen is centred on the main window and has
# the keyboard focus.
box_centred_with_focus() {
  [ "$(boxes)" -eq 1 ] && [ "$(box_ids)" = "$box" ] && centred_on_main "$box" 40 &&
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ]
}

# Clicks button $1 (yes: the left one, no: the right one) of the asking box
# and waits until it has left the screen.
answer_save() {
  local X Y W H frame offset=-30
  [ "$1" = no ] && offset=30
  frame=$(frame_of "$box")
  read -r X Y W H <<<"$(geometry "$box")"
  xdotool mousemove --sync $((X + W / 2 + offset)) $((Y + H - 28)) click 1
  wait_for 600 gone_with_frame "$box" "$frame" || fail "the box stayed after its $1 (step: $step)"
  rest_pointer
}

# Resizes the main window as a user does (with a window manager: maximize or
# restore from its title bar; without: from outside to $1 x $2 at ($3, $4)).
reshape_main() {
  locate_main
  if [ -n "$window_manager" ]; then
    xdotool mousemove --sync $((MX + 200)) $((MY - 10)) click --repeat 2 --delay 80 1
  else
    xdotool windowsize "$main" "$1" "$2"
    xdotool windowmove "$main" "$3" "$4"
  fi
}

# A file the program did not write, opened and saved: Save asks first, in
# the program's language; 否 (or Return, the box's default) keeps the file
# as it was. While the box is up the main window is maximized and restored
# (without a window manager: resized and moved) and clicked: the box follows,
# centred on it, and keeps the keyboard focus, so that a key answers it. 是 replaces the
# file with the empty document; then Save asks no more.
scenario_save() {
  step="open a file the program did not write"
  menu recent
  wait_for 600 shown "$foreign - Quorvane" || fail "the title does not show $foreign (windows: $(window_names))"
  known_point
  expected=$known_passes

  step="save asks; the box follows the window and keeps the focus"
  save_asks
  locate_main
  local W0=$MW H0=$MH
  reshape_main 700 500 120 100
  grown() { locate_main; [ "$MW" -gt "$W0" ]; }
  wait_for 600 grown || fail "the main window did not grow (step: $step)"
  wait_for 600 box_centred_with_focus ||
    fail "the box is not centred on the grown window with the focus (focus on $(xdotool getwindowfocus))"
  reshape_main "$W0" "$H0" 0 0
  restored() { locate_main; [ "$MW" -eq "$W0" ] && [ "$MH" -eq "$H0" ]; }
  wait_for 600 restored || fail "the main window is $MW x $MH, not $W0 x $H0 again (step: $step)"
  wait_for 600 box_centred_with_focus ||
    fail "the box is not centred on the restored window with the focus (focus on $(xdotool getwindowfocus))"
  step="a click on the main window hands the focus to the box"
  click_main 250 200
  wait_for 600 box_centred_with_focus ||
    fail "the box has not the focus after a click on the main window (focus on $(xdotool getwindowfocus))"
  step="a key answers the box: Return, its default 否"
  local frame
  frame=$(frame_of "$box")
  xdotool key Return
  wait_for 600 gone_with_frame "$box" "$frame" || fail "Return did not answer the box (step: $step)"
  foreign_kept
  known_point
  [ "$(last_region)" = "Client region:origin:(0,0)w:500,h:250" ] ||
    fail "the last pass is \"$(last_region)\", not at 500 x 250 (step: $step)"
  expected=$known_passes

  step="save, 否"
  save_asks
  answer_save no
  foreign_kept
  expect_quiet

  step="save, 是"
  save_asks
  answer_save yes
  [ -f "$work/$foreign" ] && [ ! -s "$work/$foreign" ] ||
    fail "$foreign has $(stat -c %s "$work/$foreign") bytes after 是, not the empty document"
  expect_quiet

  step="save again: the file is the program's own"
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key ctrl+s
  expect_quiet
  [ ! -s "$work/$foreign" ] || fail "$foreign is not empty after a Save"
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
  save)
    printf '测试' >"$work/$foreign"
    mkdir -p "config/Local AppWizard-Generated Applications"
    printf '[Recent File List]\nFile1=%s/%s\n' "$work" "$foreign" \
      >"config/Local AppWizard-Generated Applications/Quorvane.ini"
    start_program
    scenario_save
    close_program
    ;;
  print | landscape | preview | dialogs)
    start_program
    "scenario_$scenario"
    close_program
    ;;
  *) step="start"; fail "unknown scenario" ;;
esac
exit 0
