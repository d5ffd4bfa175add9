#!/usr/bin/env bash
# Tests the Windows build under Wine: its unit suites, then the programs' whole
# outputs against the Linux build's (text compared after CR LF -> LF).
#   windows-test.sh WINDOWS_BUILD LINUX_BUILD [JOBS]
set -euo pipefail
win_build=$(realpath "$1")
linux_build=$(realpath "$2")
jobs=${3:-4}
here=$(dirname "$(realpath "$0")")
# shellcheck source=../tests/shell/wait_for.sh
source "$here/../tests/shell/wait_for.sh"

# Wine's environment and its prefix (scripts/windows-wine.sh).
# shellcheck source=windows-wine.sh
source "$here/windows-wine.sh"

failures=0
pass() { echo "windows-test: ok    $*"; }
fail() { echo "windows-test: FAIL  $*"; failures=$((failures + 1)); }

echo "windows-test: unit suites under Wine"
if (cd "$win_build" && ctest --output-on-failure -j "$jobs" -L windows); then
  pass "unit suites"
else
  fail "unit suites"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
to_lf() { sed 's/\r$//' "$1"; }

# Compares a text file of a Linux run with the Windows run's, CR LF -> LF.
same_text() {
  local what=$1 linux=$2 windows=$3
  if [ -f "$linux" ] && [ -f "$windows" ] && cmp -s "$linux" <(to_lf "$windows"); then
    pass "$what ($(wc -c <"$linux") bytes)"
  else
    fail "$what differs: $linux against $windows"
    return 1
  fi
}

# Runs Pellinor on Linux and Pellinor.exe with the same arguments and no key to
# read, each in a folder of its own under $scratch/$1, and compares their status
# and files; the folders go afterwards (a whole run leaves 1.2 GB in each).
pellinor_against_linux() {
  local name=$1; shift
  local what="Pellinor ${*:-(whole grid)}"
  local dir=$scratch/$name
  mkdir -p "$dir/linux" "$dir/windows"
  local linux_status=0 windows_status=0 started=$SECONDS linux_seconds
  (cd "$dir/linux" && "$linux_build/harness/Pellinor" "$@" </dev/null >stdout.txt 2>stderr.txt) \
    || linux_status=$?
  linux_seconds=$((SECONDS - started))
  (cd "$dir/windows" && "$wine" "$win_build/harness/Pellinor.exe" "$@" </dev/null >stdout.txt 2>stderr.txt) \
    || windows_status=$?
  echo "windows-test: $what took $linux_seconds s on Linux, $((SECONDS - started - linux_seconds)) s under Wine"
  [ "$linux_status" = "$windows_status" ] && pass "$what: status $linux_status" ||
    fail "$what: status $windows_status on Windows, $linux_status on Linux"
  for f in log.txt log_zero.txt stdout.txt stderr.txt; do
    same_text "$what: $f" "$dir/linux/$f" "$dir/windows/$f" || true
  done
  if grep -q $'\r$' "$dir/windows/log.txt"; then pass "$what: log.txt has CR LF line ends"
  else fail "$what: log.txt has no CR LF line ends"; fi
  rm -rf "$dir"
}

# From column 480 (PELLINOR_COLUMN), then the whole grid (half a minute under Wine).
pellinor_against_linux columns "${PELLINOR_COLUMN:-480}"
pellinor_against_linux grid

# The workers' scaling: both programs with one worker and with the default,
# both times printed; the default must not be the slower (behind the C
# runtime's one heap, without WINDOWS_THREAD_HEAPS, it is, under Wine).
if bash "$here/../bench/windows_scaling.sh" "$win_build"; then
  pass "the default workers are not slower than one"
else
  fail "worker scaling (see the times above)"
fi

# Ctrl-C on the console (tmux's terminal, which Wine makes the program's
# console): the column being written is finished in every file, nothing more
# is written, and the status is Windows' own for a Ctrl-C end (0xC000013A, of
# which Wine's parent sees the low byte).
mkdir -p "$scratch/pc"
session=pellinor-ctrl-c-$$
tmux new-session -d -s "$session" -x 120 -y 30 \
  "cd '$scratch/pc' && '$wine' '$win_build/harness/Pellinor.exe' >stdout.txt 2>stderr.txt; echo \$? >status.txt; sleep 600"
some_points() {
  local points
  points=$(grep -c '^(i,j)' "$scratch/pc/stdout.txt" 2>/dev/null) || true
  [ "${points:-0}" -gt 300 ]
}
stopped() { [ -s "$scratch/pc/status.txt" ]; }
wait_for 1200 some_points || true  # the checks below say what was missing
tmux send-keys -t "$session" C-c
wait_for 1200 stopped || true
tmux kill-session -t "$session" 2>/dev/null || true
last_point=$(grep -a '^(i,j)' "$scratch/pc/log.txt" | tail -1 | tr -d '\r')
if [ "$(cat "$scratch/pc/status.txt" 2>/dev/null)" = $((0xC000013A & 0xFF)) ] &&
   [[ "$last_point" == *" 249)" ]] &&
   [ "$(tail -c 8 "$scratch/pc/log.txt" | od -An -c | tr -d ' ')" = '\r\n\r\n\r\n\r\n' ] &&
   [ "$(grep -a '^(i,j)' "$scratch/pc/stdout.txt" | tail -1 | tr -d '\r')" = "$last_point" ]; then
  pass "Pellinor: Ctrl-C ends after a whole column (${last_point})"
else
  fail "Pellinor: Ctrl-C: status $(cat "$scratch/pc/status.txt" 2>/dev/null), last point ${last_point:-none}"
fi

# The key at the end, from the console: one key, no Enter (from column 500 on
# nothing is computed, so the prompt comes at once).
mkdir -p "$scratch/pk"
session=pellinor-key-$$
tmux new-session -d -s "$session" -x 120 -y 30 \
  "cd '$scratch/pk' && '$wine' '$win_build/harness/Pellinor.exe' 500 >stdout.txt; echo \$? >status.txt; sleep 600"
prompted() { grep -q 'Hit any key to exit' "$scratch/pk/stdout.txt" 2>/dev/null; }
wait_for 1200 prompted || true
tmux send-keys -t "$session" q
key_taken() { [ -s "$scratch/pk/status.txt" ]; }
wait_for 1200 key_taken || true
tmux kill-session -t "$session" 2>/dev/null || true
if prompted && [ "$(cat "$scratch/pk/status.txt" 2>/dev/null)" = 0 ]; then
  pass "Pellinor: one key from the console ends the prompt with status 0"
else
  fail "Pellinor: the key prompt: status $(cat "$scratch/pk/status.txt" 2>/dev/null)"
fi

# A headless Quorvane pass: its log and its image.
mkdir -p "$scratch/ql" "$scratch/qw"
(cd "$scratch/ql" && "$linux_build/viewer/Quorvane" --headless pass.png </dev/null >/dev/null 2>stderr.txt) ||
  fail "Quorvane --headless on Linux: status $?"
(cd "$scratch/qw" && "$wine" "$win_build/viewer/Quorvane.exe" --headless pass.png </dev/null >/dev/null 2>stderr.txt) ||
  fail "Quorvane.exe --headless: status $?"
same_text "Quorvane headless: log.txt" "$scratch/ql/log.txt" "$scratch/qw/log.txt" || true
if [ -f "$scratch/qw/pass.png" ] && cmp -s "$scratch/ql/pass.png" "$scratch/qw/pass.png"; then
  pass "Quorvane headless: pass.png byte-identical"
else
  fail "Quorvane headless: pass.png differs"
fi

# A headless pass into an image whose name is Chinese with a space: the file
# is created under that name, and is the same image.
mkdir -p "$scratch/qu"
if (cd "$scratch/qu" && QUORVANE_JOBS=1 "$wine" "$win_build/viewer/Quorvane.exe" --headless "图 像.png" \
      </dev/null >/dev/null 2>stderr.txt) &&
   cmp -s "$scratch/ql/pass.png" "$scratch/qu/图 像.png" && [ "$(ls "$scratch/qu" | grep -c png)" -eq 1 ]; then
  pass "Quorvane headless: \"图 像.png\" written under its name, the same image"
else
  fail "Quorvane headless into \"图 像.png\": $(ls "$scratch/qu" | tr '\n' ' ') $(head -2 "$scratch/qu/stderr.txt")"
fi

# Standard output into a pipe whose reader has gone: named with the pipe's
# error, status 74.
mkdir -p "$scratch/pp"
pipe_status=$( (cd "$scratch/pp" && "$wine" "$win_build/harness/Pellinor.exe" 480 </dev/null 2>stderr.txt; echo $? >status.txt) |
  head -c 100 >/dev/null; cat "$scratch/pp/status.txt")
if [ "$pipe_status" = 74 ] && grep -q "^Pellinor: cannot write standard output: Broken pipe" "$scratch/pp/stderr.txt"; then
  pass "Pellinor: a vanished pipe reader is named Broken pipe, status 74"
else
  fail "Pellinor into a vanished pipe reader: status $pipe_status, $(head -1 "$scratch/pp/stderr.txt")"
fi

# The window on a private Xvfb, its first pass against the Linux headless image.
if [ -f "$scratch/ql/pass.png" ] &&
   wine=$wine cjk_font=$windows_wine_cjk_font bash "$here/windows-window-test.sh" "$win_build/viewer/Quorvane.exe" "$scratch/ql/pass.png"; then
  pass "Quorvane.exe's window under Wine"
else
  fail "Quorvane.exe's window under Wine"
fi

if [ "$failures" -ne 0 ]; then
  echo "windows-test: $failures failed"
  exit 1
fi
echo "windows-test: all passed"
