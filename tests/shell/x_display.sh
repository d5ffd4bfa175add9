# shellcheck shell=bash
# The window tests' own X display, for scripts that source this file after
# wait_for.sh and set work (their folder), xvfb_sh (xvfb.sh), window_manager
# (empty for none), wm_pid and fail.

# Starts a private Xvfb server for $work (screen $1, xvfb.sh's default when
# empty) and exports its DISPLAY, with the program's settings (the recent-file
# list) kept in $work/config; then $window_manager, when one is set, with the
# arguments after $1 and its output in wm.log, waited for until it has taken
# over the screen (its process in wm_pid).
start_display() {
  local screen=$1
  shift
  export XDG_CONFIG_HOME="$work/config"
  bash "$xvfb_sh" start "$work/xvfb" ${screen:+"$screen"} >/dev/null || fail "no Xvfb"
  DISPLAY=$(cat "$work/xvfb/display")
  export DISPLAY
  if [ -n "$window_manager" ]; then
    "$window_manager" "$@" >wm.log 2>&1 </dev/null &
    wm_pid=$!
    wait_for 600 window_manager_ready || fail "the window manager $window_manager did not start"
  fi
}
