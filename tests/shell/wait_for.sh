# shellcheck shell=bash
# Sourced by the window tests: waiting for what the X server and the program
# show. Every wait ends as soon as its condition holds and fails only after a
# bound generous enough for a machine whose processors are all busy (a minute
# at least); how long anything takes never decides a result.

# The shortest bound of any wait, in seconds.
WAIT_BOUND_MIN=60

# Waits until the command after the first argument succeeds, polling: up to
# $1 tenths of a second, and never less than WAIT_BOUND_MIN seconds.
wait_for() {
  local bound=$(($1 / 10))
  shift
  ((bound >= WAIT_BOUND_MIN)) || bound=$WAIT_BOUND_MIN
  local end=$((SECONDS + bound))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# True while X window $1 is viewable (mapped, and its ancestors too). Each
# call is a round trip through the server: once it answers "not viewable",
# the server has handled every request that unmapped the window, and sent
# the events those requests caused.
viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# The top-level window that holds X window $1 on the screen: the window
# manager's frame around it, or the window itself where nobody framed it.
frame_of() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4; exit}')
  while :; do
    parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ {print $4; exit}')
    [ -n "$parent" ] && [ "$((parent))" -ne "$((root))" ] || break
    id=$parent
  done
  echo "$id"
}

# True once neither X window $1 nor the frame $2 around it (frame_of, taken
# while it was up) is viewable: a window manager may take the frame away well
# after the program unmapped its window.
gone_with_frame() { ! viewable "$1" && ! viewable "$2"; }

# True once a window manager has taken over the screen and finished starting:
# besides EWMH's check window, which openbox puts up early, the list of the
# windows it manages is on the root window (set once it has taken over the
# windows already there).
window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '^_NET_CLIENT_LIST(WINDOW)'
}
