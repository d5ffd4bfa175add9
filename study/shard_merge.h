#pragma once
// `pellinor-study merge OUT SHARD...`: the shards of one study joined into the
// folder one run of that study writes, every file byte for byte the same but
// timing.json (which adds up the shards' times and says where each ran).
// Shards that are not exactly one study's columns, each once, are named and
// nothing is written.
#include <optional>
#include <string>
#include <vector>

#include "json_reader.h"
#include "shard_record.h"
#include "study_parameters.h"

// The exit status when the shards are refused (each problem named on a line).
constexpr int merge_refused = 65;

// One shard folder as its files describe it.
struct shard_folder {
  std::string path;
  std::string hash;  // its study's parameters hash
  shard_record record;
  bool complete = false;
  long long rows = 0;
  std::string stopped;
  std::optional<json_value> study, timing;
};

// What the shards are: the study they belong to, the shards in column order,
// and every reason not to merge them (none when they are one whole study).
struct shard_check {
  study_parameters p;
  std::vector<shard_folder> shards;
  std::vector<std::string> problems;
};

// Reads and checks the shard folders (their study.json files; the rows of
// their points.csv are checked as they are read by write_merged_study).
shard_check check_shards(const std::vector<std::string>& paths);

// Reads one shard folder's study.json and timing.json; empty with `problem`
// set when it has no sound study.json of a shard.
std::optional<shard_folder> read_shard_folder(const std::string& path, std::string& problem);

// "columns 20 to 29" (inclusive, as people count them) of a range.
std::string columns_text(const column_range& r);

// merge OUT SHARD...: 0 when OUT holds the whole study, merge_refused, 2 for
// bad arguments, 74 when an output could not be written.
int run_merge(const std::vector<std::string>& args);
