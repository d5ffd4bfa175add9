// pellinor-study: where and when machine formats decide an escape wrongly,
// against a reference in Arb balls that proves each answer or says it could not.
//   pellinor-study [--corner X,Y | --center X,Y] [--pitch P] [--grid WxH] [--rounds N]
//                  [--formats LIST] [--max-bits B] [--jobs N] [--out FOLDER]
//                  [--shard k/K | --slurm K [--partition P] [--time T] [--cpus-per-task C]
//                                           [--slurm-script-only]]
//   pellinor-study merge OUT SHARD...      the shards' folders joined into one study
//   pellinor-study status FOLDER [--resubmit]   the shards of a --slurm study
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "shard_merge.h"
#include "slurm_jobs.h"
#include "standard_descriptors.h"
#include "study_run.h"

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "merge") return run_merge(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "status")
      return run_status(std::vector<std::string>(args.begin() + 1, args.end()));
    return run_study(args);
  } catch (const std::bad_alloc&) {
    std::fputs("pellinor-study: out of memory\n", stderr);
    return study_out_of_memory;
  }
}
