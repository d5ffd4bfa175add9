#!/usr/bin/env bash
# Starts or stops a private Xvfb server for the tests that need a display.
#
#   xvfb.sh start STATE_DIR [WxHxD]
#                             picks a free display number, starts Xvfb on it
#                             (screen 1280x1024x24 unless given) and writes ":N"
#                             to STATE_DIR/display once it answers
#   xvfb.sh stop STATE_DIR    stops the server started with that STATE_DIR
set -u
action=${1:-}
state=${2:-}
screen=${3:-1280x1024x24}
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: xvfb.sh start|stop STATE_DIR" >&2
  exit 2
fi

# True when the lock file of display $1 names process $2, which still runs.
owns_display() {
  local lock="/tmp/.X$1-lock"
  [ -f "$lock" ] && [ "$(tr -d ' \n' <"$lock")" = "$2" ] && kill -0 "$2" 2>/dev/null
}

start() {
  mkdir -p "$state"
  local n pid i
  for n in $(seq 90 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    # No pipe to the test runner, so that the server outlives this script
    # without holding the runner's output open. -noreset: the server would
    # otherwise reset when its last client leaves (the xdpyinfo probe below),
    # and a program connecting during that reset is refused.
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset </dev/null >"$state/xvfb.log" 2>&1 &
    pid=$!
    # A minute at most: a busy machine can take long to start a server.
    for i in $(seq 1 600); do
      # Ours only when the lock names our server: another one may have
      # started on the same number at the same moment and answer instead.
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && owns_display "$n" "$pid"; then
        echo "$pid" >"$state/pid"
        echo ":$n" >"$state/display"
        echo "Xvfb on :$n (pid $pid)"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break  # lost the race for this number
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
  done
  echo "xvfb.sh: could not start Xvfb on any display from :90 to :160" >&2
  return 1
}

stop() {
  if [ -f "$state/pid" ]; then
    kill "$(cat "$state/pid")" 2>/dev/null
  fi
  rm -f "$state/pid" "$state/display"
  return 0
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "xvfb.sh: unknown action $action" >&2; exit 2 ;;
esac
