#!/usr/bin/env bash
# File names that are not UTF-8, in real use of the built Quorvane: on a
# private 1024 x 768 Xvfb server, with or without a window manager, driven by
# real input (xdotool), with the steps of window_steps.sh. A POSIX name is
# bytes: the program must open, save and remember such a file by its bytes,
# and show the name with U+FFFD where the bytes are not UTF-8.
#
#   file_names.sh SCENARIO QUORVANE WM_CLOSE XVFB_SH WORK_DIR [WINDOW_MANAGER]
#
# Scenarios (the file is odd/dir\xFF/bad\xFF\xFEname.txt in the work folder):
#   dialog        chosen in the Open dialog (through the folder dir\xFF): the
#                 title shows it; Save As in that folder writes a new file there.
#   command_line  named on the command line: the title shows it; Quorvane.ini
#                 keeps its bytes; after a restart the File menu's first recent
#                 file opens it again.
# Every scenario: no box, exit status 0 after the close, no wxWidgets
# assertion on standard error.
set -u
suite="file names"
# shellcheck source=window_steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_steps.sh" "$@"

export HOME="$work/home"
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS GSETTINGS_BACKEND

folder="$work/odd/dir"$'\xff'
document="$folder/bad"$'\xff\xfe'"name.txt"
shown_name="bad"$'\xef\xbf\xbd\xef\xbf\xbd'"name.txt"  # each stray byte a U+FFFD
mkdir -p "$folder"
printf 'not written by the program\n' >"$document"
ini="config/Local AppWizard-Generated Applications/Quorvane.ini"

# The main window shows the document's name in its title, and no box came.
expect_title() {
  wait_for 600 shown "$1 - Quorvane" ||
    fail "no window titled \"$1 - Quorvane\" (windows: $(windows_on_screen | cut -d' ' -f3- | tr '\n' '|'))"
  no_box || fail "a box came up: $(windows_on_screen | tr '\n' '|')"
}

# Starts the program with the document on its command line and waits for
# its window, titled with the document's name, and its first pass.
start_with_document() {
  mkdir -p log.txt
  "$quorvane" "$document" >/dev/null 2>stderr.txt </dev/null &
  pid=$!
  step="start with the document"
  expect_title "$shown_name"
  main=$(visible "$shown_name - Quorvane" | head -1)
  rest_pointer
  expect_full_pass 500 250
}

scenario_dialog() {
  step="open dialog"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key ctrl+o
  wait_for 600 shown "打开" || fail "no Open dialog"
  local dialog
  dialog=$(visible "打开" | head -1)
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  # The chooser takes its keys in order: the location, then its folder's one
  # entry (dir\xFF) and that folder's one file, each chosen with Return once
  # the chooser has listed it.
  xdotool key ctrl+l
  xdotool type "$work/odd/"
  xdotool key Return
  opened() { shown "$shown_name - Quorvane"; }
  press_until Return "$dialog" opened || fail "the file in dir\\xFF did not open from the Open dialog"
  expect_title "$shown_name"
  expect_full_pass 500 250  # a document opened draws its view again

  step="save as into dir\\xFF"
  menu save_as
  wait_for 600 shown "另存为" || fail "no Save As dialog"
  dialog=$(visible "另存为" | head -1)
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key ctrl+a
  xdotool type "saved.txt"
  xdotool key Return
  saved() { [ -f "$folder/saved.txt" ]; }
  wait_for 600 saved || fail "Save As did not write saved.txt into dir\\xFF"
  expect_title "saved.txt"
  [ "$(cat "$document")" = "not written by the program" ] || fail "the opened document was changed"
}

scenario_command_line() {
  step="the settings"
  local stored
  stored=$(sed -n 's/^File1=//p' "$ini" 2>/dev/null)
  [ "$stored" = "file://$(printf '%s' "$document" | sed 's/\xff/%FF/g; s/\xfe/%FE/g')" ] ||
    fail "Quorvane.ini keeps File1=$stored"
  close_program
  step="restart, recent file"
  main=""  # the new main window, found by its first title
  start_program
  menu recent
  expect_title "$shown_name"
  expect_full_pass 500 250  # a document opened draws its view again
}

start_server
case "$scenario" in
  dialog)
    start_program
    scenario_dialog
    close_program
    ;;
  command_line)
    start_with_document
    scenario_command_line
    close_program
    ;;
  *) step="start"; fail "unknown scenario" ;;
esac
exit 0
