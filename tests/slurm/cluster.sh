#!/usr/bin/env bash
# A private Slurm cluster on this machine, for the tests of pellinor-study's shards:
# munged, slurmctld and two slurmd compute nodes, each slurmd a host of its own (a
# network namespace with an address on a bridge that this script creates, and a UTS
# namespace with its own host name), all files under one scratch folder.
#   cluster.sh start DIR [CPUS_PER_NODE]   start it; DIR/env then sets SLURM_CONF
#   cluster.sh stop DIR                    stop exactly what start started, by PID,
#                                          and remove its namespaces and bridge
# start exits 77 with one line naming the reason when the cluster cannot be had here
# (not root, a program missing, namespaces refused); the caller reports a skip.
# Traffic stays between this machine's own namespaces: 10.251.SLOT.0/24 lives only on
# the bridge made here.
set -uo pipefail
# The daemons and ip live in the system folders, which a user's PATH may lack.
export PATH="$PATH:/usr/sbin:/sbin"

usage() { echo "usage: $0 start DIR [CPUS_PER_NODE] | stop DIR" >&2; exit 2; }
[ $# -ge 2 ] || usage
action=$1
dir=$(realpath -m "$2")
nodes=(n1 n2)
skip() { echo "slurm cluster unavailable: $*"; exit 77; }
fail() { echo "slurm cluster: $*" >&2; exit 1; }

# The names and numbers of slot N: bridge, namespaces, veths, addresses, ports.
slot_names() {
  local n=$1
  bridge=plsl${n}br
  subnet=10.251.$n
  controller_address=$subnet.1
  ctld_port=$((17000 + 10 * n))
  slurmd_port=$((ctld_port + 1))
}
namespace_of() { echo "plsl$1-$2"; }           # slot, node
node_address() { echo "$subnet.$((10 + $2))"; } # slot, node index (1-based)

# Sends TERM to PID if it still runs the program named, waits up to 30 s, then KILL.
stop_pid() {
  local pid=$1 program=$2
  [ -n "$pid" ] && [ -d "/proc/$pid" ] || return 0
  # Debian's binaries carry a suffix (slurmctld-wlm): the name begins with PROGRAM.
  case "$(basename "$(readlink "/proc/$pid/exe" 2>/dev/null)")" in "$program"*) ;; *) return 0 ;; esac
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 300); do [ -d "/proc/$pid" ] || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
}

pid_from() { [ -s "$1" ] && tr -dc '0-9' <"$1"; }

stop_cluster() {
  [ -f "$dir/slot" ] || return 0
  local n; n=$(cat "$dir/slot")
  slot_names "$n"
  export SLURM_CONF=$dir/slurm.conf
  # Jobs first, so that no step is left behind on a node whose slurmd is gone.
  if [ -f "$dir/run/slurmctld.pid" ]; then timeout 10 scancel --full --quiet --user=root 2>/dev/null; fi
  for node in "${nodes[@]}"; do
    stop_pid "$(pid_from "$dir/run/slurmd-$node.pid")" slurmd
  done
  stop_pid "$(pid_from "$dir/run/slurmctld.pid")" slurmctld
  # What still runs inside the nodes' namespaces was started by these nodes.
  for node in "${nodes[@]}"; do
    local ns; ns=$(namespace_of "$n" "$node")
    if [ -e "/run/netns/$ns" ]; then
      for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
      ip netns delete "$ns" 2>/dev/null
    fi
  done
  stop_pid "$(pid_from "$dir/run/munged.pid")" munged
  ip link delete "$bridge" 2>/dev/null
  rm -f "$dir/slot"
}

# Claims the first free slot: creating its bridge is the lock (it fails if another
# cluster of this machine holds the slot); a slot whose controller port another
# program listens on is passed over.
claim_slot() {
  local n
  for n in $(seq 1 60); do
    slot_names "$n"
    if ip link add "$bridge" type bridge 2>/dev/null; then
      if [ -z "$(ss -Hltn "sport = :$ctld_port" 2>/dev/null)" ]; then
        echo "$n" >"$dir/slot"
        return 0
      fi
      ip link delete "$bridge"
    fi
  done
  return 1
}

make_network() {
  local n=$1 k=0
  ip link set "$bridge" type bridge forward_delay 0 stp_state 0 || return 1
  ip addr add "$controller_address/24" dev "$bridge" || return 1
  ip link set "$bridge" up || return 1
  for node in "${nodes[@]}"; do
    k=$((k + 1))
    local ns; ns=$(namespace_of "$n" "$node")
    ip netns add "$ns" || return 1
    ip link add "plsl${n}h$k" type veth peer name "plsl${n}p$k" || return 1
    ip link set "plsl${n}h$k" master "$bridge" up || return 1
    ip link set "plsl${n}p$k" netns "$ns" || return 1
    nsenter --net="/run/netns/$ns" ip link set lo up || return 1
    nsenter --net="/run/netns/$ns" ip link set "plsl${n}p$k" name eth0 || return 1
    nsenter --net="/run/netns/$ns" ip addr add "$(node_address "$n" "$k")/24" dev eth0 || return 1
    nsenter --net="/run/netns/$ns" ip link set eth0 up || return 1
  done
}

write_config() {
  local n=$1 cpus=$2 k=0
  local host; host=$(hostname -s)
  {
    echo "# Written by cluster.sh for a private test cluster; every file under $dir."
    echo "ClusterName=pellinorlab$n"
    echo "SlurmctldHost=$host($controller_address)"
    echo "SlurmctldPort=$ctld_port"
    echo "SlurmdPort=$slurmd_port"
    echo "SlurmUser=root"
    echo "SlurmdUser=root"
    echo "AuthType=auth/munge"
    echo "CredType=cred/munge"
    echo "AuthInfo=socket=$dir/munge/munge.socket"
    echo "StateSaveLocation=$dir/state"
    echo "SlurmdSpoolDir=$dir/spool/%n"
    echo "SlurmctldPidFile=$dir/run/slurmctld.pid"
    echo "SlurmdPidFile=$dir/run/slurmd-%n.pid"
    echo "SlurmctldLogFile=$dir/log/slurmctld.log"
    echo "SlurmdLogFile=$dir/log/slurmd-%n.log"
    echo "PlugStackConfig=$dir/plugstack.conf"
    echo "TmpFS=$dir/tmp"
    echo "ProctrackType=proctrack/linuxproc"
    echo "TaskPlugin=task/none"
    echo "JobAcctGatherType=jobacct_gather/none"
    echo "AccountingStorageType=accounting_storage/none"
    # Finished jobs' states, kept in a file (the accounting of this cluster) and for
    # an hour in the controller, where scontrol shows them.
    echo "JobCompType=jobcomp/filetxt"
    echo "JobCompLoc=$dir/log/jobcomp.log"
    echo "MinJobAge=3600"
    echo "MpiDefault=none"
    echo "SwitchType=switch/none"
    echo "SchedulerType=sched/backfill"
    echo "SelectType=select/cons_tres"
    echo "SelectTypeParameters=CR_CPU"
    echo "SlurmdParameters=config_overrides"
    echo "ReturnToService=2"
    echo "SlurmdTimeout=60"
    echo "InactiveLimit=0"
    for node in "${nodes[@]}"; do
      k=$((k + 1))
      echo "NodeName=$node NodeAddr=$(node_address "$n" "$k") CPUs=$cpus State=UNKNOWN"
    done
    echo "PartitionName=lab Nodes=$(IFS=,; echo "${nodes[*]}") Default=YES MaxTime=INFINITE State=UP"
  } >"$dir/slurm.conf"
  : >"$dir/plugstack.conf"
  echo "export SLURM_CONF=$dir/slurm.conf" >"$dir/env"
}

start_munge() {
  dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none || return 1
  chmod 400 "$dir/munge/munge.key"
  munged --socket="$dir/munge/munge.socket" --key-file="$dir/munge/munge.key" \
         --pid-file="$dir/run/munged.pid" --log-file="$dir/log/munged.log" \
         --seed-file="$dir/munge/munged.seed" --force
}

# Waits up to SECONDS for every node to be idle; 0 when they are.
wait_for_nodes() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    local states; states=$(sinfo --noheader --Node --format='%N %t' 2>/dev/null | sort -u)
    local idle; idle=$(grep -c ' idle$' <<<"$states")
    [ "$idle" -eq ${#nodes[@]} ] && return 0
    sleep 0.2
  done
  echo "nodes not idle after $1 s:" >&2
  sinfo --Node >&2
  return 1
}

start_cluster() {
  local cpus=${1:-2}
  [ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces and the daemons (running as uid $(id -u))"
  for program in munged slurmctld slurmd sbatch squeue scontrol sinfo scancel ip ss nsenter unshare; do
    command -v "$program" >/dev/null || skip "$program is not installed (scripts/install-deps.sh test installs slurm-wlm, munge, iproute2, util-linux)"
  done
  [ -f "$dir/slot" ] && fail "$dir holds a running cluster; stop it first"
  # munged's and slurmd's sockets live under DIR: a socket's path has at most 107 bytes.
  [ ${#dir} -le 60 ] || fail "$dir is too long a path for the daemons' sockets (60 bytes at most)"
  mkdir -p "$dir"/{munge,state,run,log,tmp} "${nodes[@]/#/$dir/spool/}" || fail "cannot make $dir"
  chmod 700 "$dir" "$dir/munge"
  claim_slot || skip "no bridge could be created (ip link add type bridge refused: no CAP_NET_ADMIN here, or 60 slots in use)"
  local n; n=$(cat "$dir/slot")
  trap 'stop_cluster' EXIT
  make_network "$n" || skip "network namespaces or veth pairs refused on this machine"
  write_config "$n" "$cpus"
  start_munge || fail "munged did not start (see $dir/log/munged.log)"
  export SLURM_CONF=$dir/slurm.conf
  slurmctld -f "$SLURM_CONF" || fail "slurmctld did not start (see $dir/log/slurmctld.log)"
  for node in "${nodes[@]}"; do
    local ns; ns=$(namespace_of "$n" "$node")
    nsenter --net="/run/netns/$ns" unshare --uts \
      sh -c 'hostname "$1" && exec slurmd -f "$2" -N "$1"' sh "$node" "$SLURM_CONF" ||
      fail "slurmd $node did not start (see $dir/log/slurmd-$node.log)"
  done
  wait_for_nodes 120 || fail "the nodes did not come up (see $dir/log/)"
  trap - EXIT
  echo "slurm cluster up: controller $controller_address:$ctld_port, nodes ${nodes[*]}; . $dir/env"
}

case "$action" in
  start) start_cluster "${3:-2}" ;;
  stop) stop_cluster ;;
  *) usage ;;
esac
