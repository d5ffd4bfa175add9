#!/usr/bin/env bash
# The window tests on a machine whose processors are all busy: stress-ng keeps
# one processor hog per processor running (`stress-ng --cpu "$(nproc)"`) while
# ctest runs the tests labelled "display" of the release build, then those of
# the ASan/UBSan build (sanitizer options from the environment, as `make
# test-under-load` passes them), then, given a Windows build, Quorvane.exe's
# window test under Wine (scripts/windows-window-test.sh) against the release
# build's headless image. The load ends with the script, whatever the outcome;
# the status is 0 only when every run passed.
#
#   test-under-load.sh RELEASE_BUILD ASAN_BUILD JOBS [WINDOWS_BUILD]
set -u
release=${1:?usage: test-under-load.sh RELEASE_BUILD ASAN_BUILD JOBS}
asan=${2:?usage: test-under-load.sh RELEASE_BUILD ASAN_BUILD JOBS}
jobs=${3:?usage: test-under-load.sh RELEASE_BUILD ASAN_BUILD JOBS}
windows=${4:-}
here=$(dirname "$(realpath "$0")")

command -v stress-ng >/dev/null ||
  { echo "test-under-load: stress-ng is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }

# In a process group of its own, so that the hogs go with it.
setsid stress-ng --cpu "$(nproc)" --timeout 4h --quiet </dev/null >/dev/null 2>&1 &
stress=$!
stop_load() { kill -TERM -- "-$stress" 2>/dev/null; wait "$stress" 2>/dev/null; }
trap stop_load EXIT
echo "stress-ng --cpu $(nproc) running (process group $stress)"

status=0
run() {
  local name=$1 folder=$2
  shift 2
  local start=$SECONDS
  echo "== the window tests of the $name build, under load"
  (cd "$folder" && ctest --output-on-failure -j "$jobs" -L display "$@") || status=1
  echo "== $name: $((SECONDS - start)) s"
}
run release "$release"
run ASan/UBSan "$asan" -LE no_sanitize
if [ -n "$windows" ]; then
  start=$SECONDS
  echo "== the Windows window test, under load"
  (
    set -e
    # shellcheck source=windows-wine.sh
    source "$here/windows-wine.sh"
    expected=$(mktemp -d)
    trap 'rm -rf "$expected"' EXIT
    quorvane=$(realpath "$release/viewer/Quorvane")
    quorvane_exe=$(realpath "$windows/viewer/Quorvane.exe")
    (cd "$expected" && "$quorvane" --headless pass.png </dev/null >/dev/null) ||
      { echo "test-under-load: the release build's headless pass failed"; exit 1; }
    wine=$wine cjk_font=$windows_wine_cjk_font bash "$here/windows-window-test.sh" "$quorvane_exe" "$expected/pass.png"
  ) || status=1
  echo "== Windows: $((SECONDS - start)) s"
fi
[ "$status" -eq 0 ] && echo "test-under-load: passed" || echo "test-under-load: FAILED" >&2
exit "$status"
