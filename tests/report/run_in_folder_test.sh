#!/usr/bin/env bash
# scripts/run-in-folder.sh as make run uses it: standard output, standard error and
# the exit status kept in the run's folder, and the report hint naming this run.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >failing.sh <<'PROGRAM'
#!/usr/bin/env bash
echo "Pellinor: banner"
echo "Pellinor: log.txt could not be written: No space left on device" >&2
exit 74
PROGRAM
chmod +x failing.sh

# Cases: OUT_ROOT, OUT, the hint expected.
while IFS='|' read -r out_root out hint; do
  rm -rf out elsewhere mine
  shown=$(REPORT_HINT=1 bash "$script" pellinor "$out_root" "$out" ./failing.sh 2>terminal_err.txt)
  status=$?
  [ "$status" = 74 ] || fail "status $status, not 74 ($out_root|$out)"
  folder=${out:-$out_root/pellinor-latest}
  [ "$(cat "$folder/exit_status.txt")" = 74 ] || fail "exit_status.txt: $(cat "$folder/exit_status.txt")"
  grep -qx "Pellinor: log.txt could not be written: No space left on device" "$folder/stderr.txt" ||
    fail "stderr.txt: $(cat "$folder/stderr.txt")"
  grep -qx "Pellinor: banner" "$folder/stdout.txt" || fail "stdout.txt: $(cat "$folder/stdout.txt")"
  # Standard error is still shown; stdout.txt does not get it.
  grep -q "No space left" terminal_err.txt || fail "standard error not shown"
  grep -q "No space left" "$folder/stdout.txt" && fail "standard error in stdout.txt"
  expected=${hint//@/$(cd "$folder" && pwd -P)}
  [ "$(tail -n1 <<<"$shown")" = "A report of this run: $expected" ] || fail "hint: $(tail -n1 <<<"$shown"), not $expected"
done <<'CASES'
out||make report
elsewhere||make report OUT_ROOT=elsewhere
out|mine|make report REPORT_IN=@
CASES

# Ctrl-C: the program ends its files and then itself by the signal, as Pellinor does;
# its status is still kept, with the hint.
cat >stoppable.sh <<'PROGRAM'
#!/usr/bin/env bash
trap 'echo "Pellinor: stopped" >&2; trap - INT; kill -INT $$' INT
echo "Pellinor: banner"
for _ in $(seq 600); do sleep 0.1; done
PROGRAM
chmod +x stoppable.sh
rm -rf out
set -m  # the run gets a process group of its own, as a terminal's foreground job does
REPORT_HINT=1 bash "$script" pellinor out "" ./stoppable.sh >shown.txt 2>&1 &
run=$!
for _ in $(seq 600); do grep -q banner out/pellinor-latest/stdout.txt 2>/dev/null && break; sleep 0.1; done
kill -INT -- -"$run"
wait "$run"
status=$?
set +m
[ "$status" = 130 ] || fail "status $status after Ctrl-C"
[ "$(cat out/pellinor-latest/exit_status.txt)" = 130 ] || fail "exit_status.txt after Ctrl-C"
grep -q "A report of this run: make report" shown.txt || fail "no hint after Ctrl-C"

# A program that cannot be started: no folder, no hint.
rm -rf out
shown=$(REPORT_HINT=1 bash "$script" pellinor out "" ./missing-program 2>/dev/null)
status=$?
[ "$status" = 127 ] || fail "status $status for a missing program"
[ -e out ] && fail "a folder was made for a run that did not start"
grep -q "A report" <<<"$shown" && fail "hint after a run that did not start"
echo "run-in-folder: all cases passed"
