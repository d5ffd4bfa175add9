#pragma once
// What a shard's study.json says of it beyond the study itself: which shard of
// how many, its columns, and its summary's sums in full (the summary object
// beside it rounds its mean), so that the merge adds them up exactly as one run
// adds up its blocks.
#include <optional>
#include <string>

#include "json_reader.h"
#include "shard_plan.h"
#include "study_summary.h"

struct shard_record {
  shard_choice shard;
  column_range columns;
  study_summary sums;
};

// The "shard" member of a shard's study.json, with its end of line and the
// comma before the member that follows it, indented by two blanks.
std::string shard_json_member(const shard_record& r);

// The record in a parsed study.json, or empty when it has no (sound) one.
std::optional<shard_record> read_shard_record(const json_value& study);
