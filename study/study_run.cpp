/*
 * Runs a study from its arguments to its exit status. run_study reads the options, then either
 * hands the study to submit_study or computes it here: it opens the folder, writes a first
 * study.json, appends each finished block to points.csv while adding up its summary, and at the
 * end replaces study.json and writes timing.json. A stop signal only sets a flag that
 * compute_blocks_in_order is given, so a stopped run goes through the same closing steps. The
 * summary and state change only after a successful append, so study.json describes rows that were
 * accepted.
 */
#include "study_run.h"

#include <arb.h>
#include <flint/flint.h>
#include <gmp.h>
#include <mpfr.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "cluster_options.h"
#include "host_resources.h"
#include "jobs_rule.h"
#include "json_string.h"
#include "ordered_blocks.h"
#include "point_row.h"
#include "shard_record.h"
#include "slurm_jobs.h"
#include "study_folder.h"
#include "study_parameters.h"

namespace {

std::atomic<bool> stop_requested{false};
volatile sig_atomic_t stop_signal = 0;

// Stores the signal number before the flag, so code that acts on the flag finds the number set; 0
// means that no signal came.
void on_stop_signal(int signal) {
  stop_signal = signal;
  stop_requested.store(true);
}

// No SA_RESTART is set, so a signal can interrupt a write with EINTR, which write_all in the study
// folder retries.
void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

std::string given_or_null(const std::string& s) { return s.empty() ? "null" : json_string(s); }

const char* signal_name(int s) {
  return s == SIGINT ? "SIGINT" : s == SIGTERM ? "SIGTERM" : s == SIGHUP ? "SIGHUP" : "a signal";
}

}  // namespace

std::string study_json(const study_parameters& p, const study_summary& s, const run_state& r,
                       const std::string& shard_member) {
  std::string formats;
  for (format_id f : p.studied_formats())
    formats += (formats.empty() ? "" : ", ") + json_string(format_names[format_index(f)]);
  std::string j = "{\n";
  j += "  \"program\": \"pellinor-study\",\n";
  j += "  \"command\": " + json_string(canonical_command(p)) + ",\n";
  j += "  \"given\": {\"corner\": " + given_or_null(p.corner_text) + ", \"center\": " + given_or_null(p.center_text) +
       ", \"pitch\": " + given_or_null(p.pitch_text) + ", \"grid\": " + given_or_null(p.grid_text) +
       ", \"rounds\": " + given_or_null(p.rounds_text) + ", \"formats\": " + given_or_null(p.formats_text) +
       ", \"max_bits\": " + given_or_null(p.precision_cap_text) + "},\n";
  j += "  \"used\": {\n";
  // Exact decimals go out as strings, since many JSON readers would round a number to a double.
  j += "    \"corner_re\": " + json_string(decimal_text(p.corner_re)) + ",\n";
  j += "    \"corner_im\": " + json_string(decimal_text(p.corner_im)) + ",\n";
  j += "    \"center_re\": " + json_string(decimal_text(p.center_re())) + ",\n";
  j += "    \"center_im\": " + json_string(decimal_text(p.center_im())) + ",\n";
  j += "    \"pitch\": " + json_string(decimal_text(p.pitch)) + ",\n";
  j += "    \"width\": " + std::to_string(p.width) + ",\n";
  j += "    \"height\": " + std::to_string(p.height) + ",\n";
  j += "    \"rounds\": " + std::to_string(p.rounds) + ",\n";
  j += "    \"formats\": [" + formats + "],\n";
  j += "    \"max_bits\": " + std::to_string(p.precision_cap) + "\n";
  j += "  },\n";
  j += "  \"parameters_hash\": " + json_string(parameters_hash(p)) + ",\n";
  j += "  \"versions\": {\"pellinor-study\": \"1\", \"arb\": " + json_string(arb_version) +
       ", \"flint\": " + json_string(flint_version) + ", \"gmp\": " + json_string(gmp_version) +
       ", \"mpfr\": " + json_string(mpfr_get_version()) + "},\n";
  j += "  \"complete\": " + std::string(r.complete ? "true" : "false") + ",\n";
  j += "  \"stopped\": " + (r.stopped.empty() ? std::string("null") : json_string(r.stopped)) + ",\n";
  j += "  \"rows\": " + std::to_string(r.rows) + ",\n";
  j += "  \"complete_columns\": " + std::to_string(r.columns) + ",\n";
  // Inserted as it is, so a non-empty member has to bring its own indent, comma and line end.
  j += shard_member;
  j += "  \"summary\": {\n" + summary_json(s, p, "    ") + "  }\n";
  j += "}\n";
  return j;
}

namespace {

// User and system time of all threads together, so it can exceed the wall time: 4 threads busy for
// 10 s make about 40.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string default_folder() {
  const std::time_t now = std::time(nullptr);
  char name[64];
  std::strftime(name, sizeof name, "study-%Y%m%d-%H%M%S", std::localtime(&now));
  return name;
}

int fail(const std::string& line, int status) {
  std::fprintf(stderr, "pellinor-study: %s\n", line.c_str());
  return status;
}

}  // namespace

int run_study(const std::vector<std::string>& given_args) {
  std::vector<std::string> args = given_args;
  cluster_options cluster;
  // Has to come first: the loop below refuses --shard, --slurm and their companions as unknown
  // arguments if they are still in args.
  const std::string cluster_error = take_cluster_options(args, cluster);
  if (!cluster_error.empty()) return fail(cluster_error, study_usage);
  study_parameters p = default_study_parameters();
  int jobs = 0;
  std::string out;
  for (std::size_t n = 0; n < args.size(); ++n) {
    std::string name = args[n], value;
    const std::size_t equals = name.find('=');
    // Splits at the first '=', so --grid=500x250 and --grid 500x250 mean the same.
    const bool inline_value = name.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inline_value) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (name == "--help") {
      std::printf(
          "usage: pellinor-study [--corner X,Y | --center X,Y] [--pitch P] [--grid WxH] [--rounds N]\n"
          "                      [--formats LIST] [--max-bits B] [--jobs N] [--out FOLDER]\n"
          "                      [--shard k/K | --slurm K [--partition P] [--time T] [--cpus-per-task C]\n"
          "                                               [--slurm-script-only]]\n"
          "       pellinor-study merge OUT SHARD...\n"
          "       pellinor-study status FOLDER [--resubmit]\n");
      return study_done;
    }
    if (!is_study_option(name) && name != "--jobs" && name != "--out")
      return fail("unknown argument \"" + args[n] + "\" (pellinor-study --help lists the options)", study_usage);
    if (!inline_value) {
      if (n + 1 >= args.size()) return fail(name + " needs a value", study_usage);
      // Taken as it stands even when it starts with a dash, so that --corner -0.75,0.1 works.
      value = args[++n];
    }
    if (name == "--jobs") {
      jobs = lab::parse_jobs(value.c_str());
      if (jobs == 0) return fail("--jobs \"" + value + "\" is not a whole number from 1 to 256", study_usage);
    } else if (name == "--out") {
      if (value.empty()) return fail("--out needs a folder name", study_usage);
      out = value;
    } else {
      const std::string error = apply_study_option(p, name, value);
      if (!error.empty()) return fail(error, study_usage);
    }
  }
  const std::string error = finish_study_parameters(p);
  if (!error.empty()) return fail(error, study_usage);
  if (jobs == 0) jobs = lab::processors_available();
  if (out.empty()) out = default_folder();
  if (cluster.slurm_shards > 0) return submit_study(p, study_options_only(args), out, cluster);
  run_state state;
  study_summary summary;
  // Starts as the whole width, [0, width), so the block range below is computed the same way with
  // or without --shard.
  shard_record shard{cluster.shard.value_or(shard_choice{}), {0, p.width}, {}};
  if (cluster.shard) {
    const shard_columns_result plan = shard_columns(p, shard.shard);
    if (!plan.error.empty()) return fail(plan.error, study_usage);
    shard.columns = plan.columns;
  }
  // A shard's study.json names it and carries its sums for the merge.
  auto json = [&] {
    shard.sums = summary;
    return study_json(p, summary, state, cluster.shard ? shard_json_member(shard) : "");
  };

  const auto wall_start = std::chrono::steady_clock::now();
  const double cpu_start = cpu_seconds();
  catch_stop_signals();
  study_folder folder;
  std::string problem = folder.open(out);
  if (!problem.empty()) return fail(problem, study_output_failed);
  // Written before any row, with complete false and 0 rows; this is what stays if the process is
  // killed outright.
  problem = folder.write_file("study.json", json());
  if (problem.empty()) problem = folder.append_points(points_header(p));
  if (!problem.empty()) return fail(problem, study_output_failed);

  std::string write_problem, failure;
  // Divides exactly, since block_count is a multiple of the width. A height of 10000 makes 3
  // blocks a column (4096 + 4096 + 1808), so a shard of columns 10 to 19 covers blocks 30 to 59.
  const long long blocks_per_column = block_count(p) / p.width;
  const long long first_block = shard.columns.first * blocks_per_column;
  const long long end_block = shard.columns.end * blocks_per_column;
  const long long blocks = compute_blocks_in_order(p, jobs, stop_requested, [&](long long b, rows_block& block) {
    write_problem = folder.append_points(block.text);
    if (!write_problem.empty()) return false;
    summary.add(block.summary);
    state.rows = summary.points;
    // Counts whole columns only: in that shard b = 34 gives 35 / 3 - 10 = 1, and b = 35 gives 36 /
    // 3 - 10 = 2.
    state.columns = (b + 1) / blocks_per_column - shard.columns.first;
    return true;
  }, failure, first_block, end_block);
  // Judged by the blocks done, not by the signal, so a signal that comes after the last block
  // leaves the study complete with status 0.
  state.complete = blocks == end_block - first_block;
  int status = study_done;
  // A failed write outranks memory and a signal when several happen, so the status and the stopped
  // text name the same cause.
  if (!write_problem.empty()) {
    state.stopped = write_problem;
    status = study_output_failed;
    std::fprintf(stderr, "pellinor-study: %s\n", write_problem.c_str());
  } else if (!failure.empty()) {
    state.stopped = failure + " after " + std::to_string(state.rows) + " whole rows";
    status = study_out_of_memory;
    std::fprintf(stderr, "pellinor-study: %s\n", state.stopped.c_str());
  } else if (!state.complete && stop_signal != 0) {
    state.stopped = std::string("stopped by ") + signal_name(stop_signal) + " after " + std::to_string(state.rows) +
                    " whole rows";
    status = 128 + stop_signal;
  }
  // Replaces the first version however the computation ended; if this fails, an earlier error
  // status is kept and only a 0 becomes 74.
  problem = folder.write_file("study.json", json());
  if (!problem.empty()) {
    std::fprintf(stderr, "pellinor-study: %s\n", problem.c_str());
    if (status == study_done) status = study_output_failed;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  char timing[512];
  std::snprintf(timing, sizeof timing,
                "{\n  \"wall_seconds\": %.3f,\n  \"cpu_seconds\": %.3f,\n  \"jobs\": %d,\n  \"rows\": %lld,\n"
                "  \"host\": %s\n}\n",
                wall, cpu_seconds() - cpu_start, jobs, state.rows, json_string(host_name()).c_str());
  problem = folder.write_file("timing.json", timing);
  if (!problem.empty()) {
    std::fprintf(stderr, "pellinor-study: %s\n", problem.c_str());
    if (status == study_done) status = study_output_failed;
  }
  // The write and memory cases have already printed their line, so of the early ends only a stop
  // by signal is reported here.
  if (status == study_done) {
    std::printf("pellinor-study: %lld points in %s (%.1f s)\n", state.rows, out.c_str(), wall);
  } else if (!state.stopped.empty() && stop_signal != 0 && write_problem.empty() && failure.empty()) {
    std::fprintf(stderr, "pellinor-study: %s; %s/points.csv ends with a whole row\n", state.stopped.c_str(),
                 out.c_str());
  }
  // Frees the caches FLINT keeps for this thread, once the computation is over.
  flint_cleanup();
  return status;
}
