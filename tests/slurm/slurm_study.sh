#!/usr/bin/env bash
# pellinor-study on a real Slurm cluster of this machine (cluster.sh: two compute
# nodes, each a host of its own): a 4-shard study submitted with --slurm 4 and
# merged by its dependent job is the same study as one run on one machine, with
# shards on both hosts; in a second submission one array task is cancelled,
# status names that shard and its resubmission completes the study.
#   slurm_study.sh PELLINOR_STUDY CLUSTER_SCRIPT WORK_FOLDER
# Exits 77 (a skip) with the reason when no cluster can be started here.
set -uo pipefail
study=$(realpath "$1")
cluster=$(realpath "$2")
work=$(realpath -m "$3")
study_args=(--grid 60x30 --rounds 1000)
bound=600  # seconds any job may take to end, on a loaded machine

fail() { echo "FAIL: $*"; exit 1; }

# The studies go into a folder of this test's own in the build tree; the
# cluster's files into a short folder under /tmp (the daemons' sockets live
# there, and a socket's path is limited to 107 bytes). A cluster an earlier run
# left behind is stopped first.
if [ -f "$work/cluster_dir" ]; then
  old=$(cat "$work/cluster_dir")
  [ -f "$old/slot" ] && bash "$cluster" stop "$old"
  rm -rf "$old"
fi
rm -rf "$work"
mkdir -p "$work"
cluster_dir=$(mktemp -d /tmp/pellinor-slurm.XXXXXX) || fail "cannot make a folder under /tmp"
echo "$cluster_dir" >"$work/cluster_dir"
bash "$cluster" start "$cluster_dir" 2
case $? in
  0) ;;
  77) rm -rf "$cluster_dir"; exit 77 ;;
  *) rm -rf "$cluster_dir"; fail "the cluster did not start" ;;
esac
trap 'bash "$cluster" stop "$cluster_dir"; rm -rf "$cluster_dir"' EXIT
. "$cluster_dir/env"

# The states of a job's tasks (one for a plain job), one a line.
job_states() { scontrol show job --oneliner "$1" 2>/dev/null | sed -n 's/.* JobState=\([A-Z_]*\) .*/\1/p'; }

# Waits until every task of job $1 has ended; prints their states.
wait_for_job() {
  local deadline=$((SECONDS + bound)) states
  while [ $SECONDS -lt $deadline ]; do
    states=$(job_states "$1")
    if [ -n "$states" ] && ! grep -qvE '^(COMPLETED|FAILED|CANCELLED|TIMEOUT|NODE_FAIL|OUT_OF_MEMORY|BOOT_FAIL|DEADLINE|PREEMPTED)$' <<<"$states"; then
      echo "$states"
      return 0
    fi
    sleep 0.2
  done
  squeue
  fail "job $1 still not ended after $bound s: $(job_states "$1" | tr '\n' ' ')"
}

job_line() { awk -v kind="$1" '$1 == kind { id = $2 } END { print id }' "$2/jobs.txt"; }

show_logs() { for f in "$1"/logs/*; do echo "== $f"; tail -n 20 "$f"; done; }

same_study() {
  for f in study.json points.csv; do
    cmp "$1/$f" "$2/$f" || fail "$2/$f differs from the one-machine run's"
  done
}

cd "$work" || exit 1
"$study" "${study_args[@]}" --out one >/dev/null || fail "the one-machine run failed"

# One submission, all shards: the merge job completes and gives the same study.
"$study" "${study_args[@]}" --slurm 4 --out first | tee first.out || fail "--slurm 4 failed"
grep -q "squeue --jobs=" first.out || fail "no squeue command printed"
merge=$(job_line merge first)
[ -n "$merge" ] || fail "no merge job in first/jobs.txt"
states=$(wait_for_job "$merge")
[ "$states" = COMPLETED ] || { show_logs first; fail "the merge job ended $states"; }
same_study one first/study
for host in n1 n2; do
  grep -q "\"host\": \"$host\"" first/study/timing.json || fail "no shard ran on $host: $(cat first/study/timing.json)"
done
echo "merged study of 4 shards on n1 and n2 is the one-machine run's"

# A second submission held while one task is cancelled and another's folder is
# taken (that task fails): the merge never runs, status names both shards, and
# their resubmission completes the study.
scontrol update PartitionName=lab State=DOWN || fail "cannot hold the partition"
"$study" "${study_args[@]}" --slurm 4 --out second >/dev/null || fail "the second --slurm 4 failed"
array=$(job_line array second)
scancel "${array}_2" || fail "scancel ${array}_2 failed"
mkdir second/shards/shard-2-of-4 && echo "not the study's" >second/shards/shard-2-of-4/notes.txt
scontrol update PartitionName=lab State=UP
wait_for_job "$array" >/dev/null
states=$(wait_for_job "$(job_line merge second)")
[ "$states" = CANCELLED ] || fail "the merge job after a cancelled task ended $states, not CANCELLED"
[ ! -e second/study ] || fail "a merge was written without shards 2 and 3"
"$study" status second >status.out
rc=$?
cat status.out
[ $rc -eq 1 ] || fail "status exited $rc with a failed shard, not 1"
grep -q "^shard 2/4: failed.*; job ${array}_1 FAILED" status.out || fail "status does not name shard 2/4 failed by Slurm"
grep -q "^shard 3/4: failed" status.out || fail "status does not name shard 3/4 as failed"
[ "$(grep -c ": done" status.out)" -eq 2 ] || fail "status does not name the other two done"
grep -q "2 of 4 shards done, not merged yet (the merge is job $(job_line merge second), CANCELLED)" status.out ||
  fail "status does not say the merge was cancelled"
"$study" status second --resubmit || fail "the resubmission failed"
states=$(wait_for_job "$(job_line merge second)")
[ "$states" = COMPLETED ] || { show_logs second; fail "the resubmission's merge job ended $states"; }
same_study one second/study
[ "$(cat second/failed/shard-2-of-4.1/notes.txt)" = "not the study's" ] || fail "the taken folder was not kept aside"
"$study" status second | tee status.out
grep -q "4 of 4 shards done, merged" status.out || fail "status does not say the study is merged"
echo "PASS"
