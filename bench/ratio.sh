#!/bin/bash
# Pellinor's whole run from column 22 against its yardsticks, in interleaved
# rounds, each program's time the median of the rounds and each ratio the
# median of the rounds' ratios:
#   - one processor (PELLINOR_JOBS=1, taskset -c $BENCH_CPU) against the rational
#     peer, bench_gmp_rational_grid on one thread, pinned to the same processor;
#   - all processors against the write floor, write_floor writing as many bytes
#     as the run's logs into a new file of the same folder in 8 MiB write() calls;
#   - all processors against the rational peer on as many threads as the run
#     has workers (one per processor, at most 16);
#   - Quorvane's headless pass (trace discarded): the processor time (user and
#     system) of all its workers against QUORVANE_JOBS=1's, beside the same
#     measure of the rational peer on as many threads against one (what the
#     machine alone adds when every processor computes).
# Every run is made in one scratch folder whose files (some 1.2 GB) are removed
# after each run; the load average is printed before and after.
#   bench/ratio.sh [build folder]   (default: build; ROUNDS=5, BENCH_CPU=0)
set -euo pipefail

build=${1:-build}
rounds=${ROUNDS:-5}
cpu=${BENCH_CPU:-0}
pellinor=$(realpath "$build/harness/Pellinor")
quorvane=$(realpath "$build/viewer/Quorvane")
peer=$(realpath "$build/bench/bench_gmp_rational_grid")
floor=$(realpath "$build/bench/write_floor")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pellinor-ratio.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
workers=$(nproc)
[ "$workers" -gt 16 ] && workers=16

seconds_since() { awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }'; }

# Wall-clock seconds of a whole run of Pellinor (the command given before it),
# with the key it waits for at the end on standard input; the bytes of its logs
# are left in $scratch/bytes.
pellinor_run() {
  local start
  start=$(date +%s.%N)
  (cd "$scratch" && echo x | "$@" "$pellinor" >/dev/null 2>&1)
  seconds_since "$start"
  cat "$scratch/log.txt" "$scratch/log_zero.txt" | wc -c >"$scratch/bytes"
  rm -f "$scratch/log.txt" "$scratch/log_zero.txt"
}

# The processor time (user + system) of the command after $1, in seconds, is
# left in $scratch/cpu; its standard output goes to the file $1.
cpu_of() {
  local TIMEFORMAT='%U %S' output=$1
  shift
  { time "$@" >"$output" 2>/dev/null; } 2>"$scratch/cpu_times"
  awk '{ printf "%.3f", $1 + $2 }' "$scratch/cpu_times" >"$scratch/cpu"
}

# The peer's own measure of its iteration, in seconds: benchmark $1, the
# command given before the program after it. Its processor time is left in
# $scratch/cpu.
peer_run() {
  local name=$1
  shift
  (cd "$scratch" && cpu_of "$scratch/cpu_out" "$@" "$peer" --benchmark_filter="^$name/" --benchmark_format=json)
  sed -n 's/.*"real_time": *\([0-9.eE+-]*\).*/\1/p' "$scratch/cpu_out" | head -1 |
    awk '{ printf "%.3f", $1 }'
}

# The processor time of a headless Quorvane pass, the trace discarded, with
# the command given before it (the environment of its worker count).
quorvane_cpu() {
  (cd "$scratch" && cpu_of /dev/null "$@" "$quorvane" --headless image.png)
  cat "$scratch/cpu"
  rm -f "$scratch/image.png" "$scratch/log.txt" "$scratch/draw_coordinates.txt"
}

floor_run() {
  local start
  start=$(date +%s.%N)
  "$floor" "$(cat "$scratch/bytes")" "$scratch/floor.txt"
  seconds_since "$start"
  rm -f "$scratch/floor.txt"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds"
one=() peer1=() all=() wfloor=() peerall=() r1=() rfloor=() rpeer=()
qone=() qall=() rq=() pcpu1=() pcpuall=() rpcpu=()
pin=(env PELLINOR_JOBS=1 taskset -c "$cpu")
for ((k = 1; k <= rounds; ++k)); do
  # The order within a pair alternates from round to round.
  if ((k % 2)); then
    p=$(peer_run BM_gmp_rational_grid taskset -c "$cpu"); p1=$(cat "$scratch/cpu")
    o=$(pellinor_run "${pin[@]}")
    a=$(pellinor_run env); f=$(floor_run)
    t=$(peer_run BM_gmp_rational_grid_threads env RATIONAL_PEER_THREADS="$workers")
  else
    o=$(pellinor_run "${pin[@]}")
    p=$(peer_run BM_gmp_rational_grid taskset -c "$cpu"); p1=$(cat "$scratch/cpu")
    f=$(floor_run); a=$(pellinor_run env)
    t=$(peer_run BM_gmp_rational_grid_threads env RATIONAL_PEER_THREADS="$workers")
  fi
  pt=$(cat "$scratch/cpu")
  if ((k % 2)); then
    q1=$(quorvane_cpu env QUORVANE_JOBS=1); qa=$(quorvane_cpu env)
  else
    qa=$(quorvane_cpu env); q1=$(quorvane_cpu env QUORVANE_JOBS=1)
  fi
  printf 'round %d: one %s s, peer %s s; all %s s, floor %s s, peer on %d threads %s s\n' \
         "$k" "$o" "$p" "$a" "$f" "$workers" "$t"
  printf '         processor time: Quorvane one worker %s s, all %s s; peer one thread %s s, %d threads %s s\n' \
         "$q1" "$qa" "$p1" "$workers" "$pt"
  one+=("$o") peer1+=("$p") all+=("$a") wfloor+=("$f") peerall+=("$t")
  r1+=("$(ratio "$o" "$p")") rfloor+=("$(ratio "$a" "$f")") rpeer+=("$(ratio "$a" "$t")")
  qone+=("$q1") qall+=("$qa") rq+=("$(ratio "$qa" "$q1")")
  pcpu1+=("$p1") pcpuall+=("$pt") rpcpu+=("$(ratio "$pt" "$p1")")
done
m() { printf '%s\n' "$@" | median; }
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'one processor:  Pellinor %s s, rational peer %s s:            %s x the peer\n' \
       "$(m "${one[@]}")" "$(m "${peer1[@]}")" "$(m "${r1[@]}")"
printf 'all processors: Pellinor %s s, write floor %s s:               %s x the floor\n' \
       "$(m "${all[@]}")" "$(m "${wfloor[@]}")" "$(m "${rfloor[@]}")"
printf 'all processors: Pellinor %s s, rational peer on %d threads %s s: %s x the peer\n' \
       "$(m "${all[@]}")" "$workers" "$(m "${peerall[@]}")" "$(m "${rpeer[@]}")"
printf 'Quorvane:       processor time all workers %s s, one worker %s s:   %s x one worker\n' \
       "$(m "${qall[@]}")" "$(m "${qone[@]}")" "$(m "${rq[@]}")"
printf 'rational peer:  processor time %d threads %s s, one thread %s s:    %s x one thread\n' \
       "$workers" "$(m "${pcpuall[@]}")" "$(m "${pcpu1[@]}")" "$(m "${rpcpu[@]}")"
