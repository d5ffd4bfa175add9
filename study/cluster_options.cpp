/*
 * Separates the cluster options from the rest of a command line. take_cluster_options walks the
 * arguments once, has each recognised value checked and stored by apply, and then tests the
 * combination as a whole. Errors travel back as text, with an empty string for success.
 * study_options_only is a separate filter that drops the job count and output folder.
 */
#include "cluster_options.h"

#include "jobs_rule.h"

namespace {

constexpr int largest_slurm_shards = 10000;

bool is_valued_cluster_option(const std::string& name) {
  return name == "--shard" || name == "--slurm" || name == "--partition" || name == "--time" ||
         name == "--cpus-per-task";
}

// The option's name and value from args[n] (and args[n + 1], taken then).
bool split_option(const std::vector<std::string>& args, std::size_t& n, std::string& name, std::string& value,
                  bool& has_value) {
  // Splits at the first equals sign: "--shard=2/4" gives "--shard" and "2/4". Without one, value
  // stays untouched and n does not move; the callers step over the next argument themselves.
  name = args[n];
  const std::size_t equals = name.find('=');
  has_value = name.rfind("--", 0) == 0 && equals != std::string::npos;
  if (has_value) {
    value = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  return has_value;
}

// Slurm's time limits: minutes, or [days-]hours:minutes[:seconds], digits alone.
bool is_slurm_time(const std::string& t) {
  if (t.empty() || t.size() > 16) return false;
  for (char ch : t)
    if (!(ch >= '0' && ch <= '9') && ch != ':' && ch != '-') return false;
  return t.front() != ':' && t.front() != '-' && t.back() != ':' && t.back() != '-';
}

// The comma is accepted, so a list such as "a,b" passes; spaces, quotes and other shell characters
// do not.
bool is_plain_name(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char ch : s)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' ||
          ch == '-' || ch == '.' || ch == ','))
      return false;
  return true;
}

// Returns an empty string once the value is stored. A rejected --shard or --cpus-per-task has
// already overwritten its field, so o is not to be used after an error.
std::string apply(cluster_options& o, const std::string& name, const std::string& value) {
  const std::string quoted = name + " \"" + value + "\"";
  if (name == "--shard") {
    o.shard = parse_shard_choice(value);
    if (!o.shard) return quoted + " is not k/K with 1 <= k <= K <= 10000 (such as 2/4)";
  } else if (name == "--slurm") {
    // Borrows the shard parser by asking for shard 1 of the given count: "8" is read as "1/8" and
    // yields a count of 8.
    const auto choice = parse_shard_choice("1/" + value);
    if (!choice || value.empty() || value.size() > 5 || choice->count > largest_slurm_shards)
      return quoted + " is not a number of shards from 1 to 10000";
    o.slurm_shards = choice->count;
  } else if (name == "--partition") {
    if (!is_plain_name(value)) return quoted + " is not a partition name (letters, digits, _ - . ,)";
    o.partition = value;
  } else if (name == "--time") {
    if (!is_slurm_time(value)) return quoted + " is not a time limit such as 90, 2:00:00 or 1-12:00:00";
    o.time_limit = value;
  } else if (name == "--cpus-per-task") {
    o.cpus_per_task = lab::parse_jobs(value.c_str());
    if (o.cpus_per_task == 0) return quoted + " is not a whole number from 1 to 256";
  }
  return "";
}

}  // namespace

// args is replaced only on success, whereas o may be partly filled when an error is returned. A
// repeated option overwrites the earlier value.
std::string take_cluster_options(std::vector<std::string>& args, cluster_options& o) {
  std::vector<std::string> rest;
  bool slurm_detail = false;
  for (std::size_t n = 0; n < args.size(); ++n) {
    std::string name, value;
    bool has_value = false;
    split_option(args, n, name, value, has_value);
    if (name == "--slurm-script-only" && !has_value) {
      o.script_only = slurm_detail = true;
      continue;
    }
    if (!is_valued_cluster_option(name)) {
      // Keeps the argument as typed, not the split name, so "--jobs=4" retains its value.
      rest.push_back(args[n]);
      continue;
    }
    if (!has_value) {
      if (n + 1 >= args.size()) return name + " needs a value";
      value = args[++n];
    }
    const std::string error = apply(o, name, value);
    if (!error.empty()) return error;
    if (name != "--shard" && name != "--slurm") slurm_detail = true;
  }
  // Checked after the loop so that the options may come in any order.
  if (o.shard && o.slurm_shards > 0) return "give --shard k/K or --slurm K, not both";
  if (slurm_detail && o.slurm_shards == 0)
    return "--partition, --time, --cpus-per-task and --slurm-script-only need --slurm K";
  args = rest;
  return "";
}

// Drops both spellings: "--jobs 8 --out=x --a" leaves "--a". A trailing "--jobs" without a value
// just ends the loop. Cluster options pass through here, so they have to be taken out beforehand
// if unwanted.
std::vector<std::string> study_options_only(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (std::size_t n = 0; n < args.size(); ++n) {
    std::string name, value;
    bool has_value = false;
    split_option(args, n, name, value, has_value);
    if (name == "--jobs" || name == "--out") {
      if (!has_value) ++n;
      continue;
    }
    out.push_back(args[n]);
  }
  return out;
}
