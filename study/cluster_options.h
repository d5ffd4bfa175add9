#pragma once
// The options that spread a study over processes and machines: --shard k/K
// computes one shard, --slurm K (with --partition, --time, --cpus-per-task and
// --slurm-script-only) hands the K shards and their merge to Slurm.
#include <optional>
#include <string>
#include <vector>

#include "shard_plan.h"

struct cluster_options {
  std::optional<shard_choice> shard;
  int slurm_shards = 0;  // 0: not on Slurm
  std::string partition, time_limit;
  int cpus_per_task = 1;
  bool script_only = false;
};

// Takes these options out of `args` (both "--name value" and "--name=value"),
// leaving the study's own. Empty when they are sound, else the one line that
// says what is wrong.
std::string take_cluster_options(std::vector<std::string>& args, cluster_options& o);

// `args` without --jobs and --out and their values: the study's own options as
// the user gave them, which every shard is run with again.
std::vector<std::string> study_options_only(const std::vector<std::string>& args);
