#pragma once
// A study handed to Slurm: `--slurm K` writes the batch scripts into the output
// folder (a job array of K shard tasks, and a merge job that waits for all of
// them) and submits them with sbatch; `status FOLDER` names each shard's state
// from its folder and squeue, and resubmits the failed ones on request. The
// shards and the merge share the output folder; Slurm is the only service.
//   FOLDER/study.sbatch, merge.sbatch   the scripts (submitted from FOLDER)
//   FOLDER/jobs.txt                     "shards K", then one line per job submitted
//   FOLDER/shards/shard-k-of-K/         each shard's study folder
//   FOLDER/failed/                      shard folders a resubmission set aside
//   FOLDER/study/                       the merged study
//   FOLDER/logs/                        the tasks' output
#include <string>
#include <vector>

#include "cluster_options.h"
#include "study_parameters.h"

// The name of the machine this runs on.
std::string host_name();

// Writes the scripts into `out` (new or empty) and, unless script_only,
// submits them; prints the job ids and the squeue command. `study_args` are
// the study's options as given (without --jobs and --out). The exit status.
int submit_study(const study_parameters& p, const std::vector<std::string>& study_args, const std::string& out,
                 const cluster_options& cluster);

// status FOLDER [--resubmit]: 0 when no shard failed (or the failed ones were
// resubmitted), 1 when some failed, 2 for bad arguments.
int run_status(const std::vector<std::string>& args);

// The text as one word of a POSIX shell, single-quoted where it needs it.
std::string shell_word(const std::string& text);
