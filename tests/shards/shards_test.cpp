// The shards of a study against one whole run of it: the plan that cuts the
// columns, the merge's byte-for-byte result for several shard counts, its
// refusals, and the batch scripts run the way Slurm runs them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "same_text.h"
#include "scratch_folder.h"
#include "shard_plan.h"

// Drives the study program as a child process and judges it by exit status, error text and the
// files it leaves. The tests of the column plan call the planning functions directly. The others
// go through the fixture: whole and shard fill folders, merge joins them, and expect_same_study
// holds the result against the whole run. Each child is started by run, which captures its
// messages in a single stderr.txt per scratch folder, so a command must have ended, and its text
// been read, before the next one starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A small study whose columns differ in cost: the set's left part and the
// plane beside it.
const std::vector<std::string> small_study = {"--corner", "-1.9,0.9", "--pitch", "0.11", "--grid", "23x9",
                                              "--rounds", "300"};

// A file that can't be opened reads as an empty string, not as an error. The polling in the stop
// test counts on this while points.csv doesn't exist yet.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts newlines, so a last row still being written isn't counted and a file that isn't there
// gives 0.
long line_count(const fs::path& path) {
  const std::string text = read_file(path);
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// The status stays -1 when the program couldn't be started or wasn't waited for, so it can't be
// mistaken for an exit code.
struct run_result {
  int status = -1;
  std::string errors;
};

// Runs argv with standard error in a file of `scratch`; waits for it.
run_result run(const std::vector<std::string>& argv, const fs::path& scratch, pid_t* started = nullptr,
               bool wait = true) {
  // Truncated by each call, which is why the text is copied into the result before returning.
  const fs::path errors = scratch / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // The pointers refer to the strings of argv, which outlives the spawn call; posix_spawnp wants
  // non-const pointers and a null at the end.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  run_result r;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return r;
  posix_spawn_file_actions_destroy(&actions);
  if (started) *started = pid;
  // Without waiting, the caller gets the pid through started and has to reap the child itself;
  // status and errors keep their initial values.
  if (!wait) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal is reported as a shell does it: signal 11 gives 139. An ordinary
  // exit with code 139 would look the same here.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.errors = read_file(errors);
  return r;
}

std::vector<std::string> study_command(const std::vector<std::string>& study, std::vector<std::string> more) {
  std::vector<std::string> argv{STUDY_PATH};
  argv.insert(argv.end(), study.begin(), study.end());
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

// gtest builds a new fixture for each test, so folder names need to differ only within one test.
class Shards : public ::testing::Test {
 protected:
  void SetUp() override { scratch_ = test_support::make_scratch_folder("pellinor-shards-"); }
  void TearDown() override { fs::remove_all(scratch_); }

  // One whole run of the study into scratch/name.
  fs::path whole(const std::vector<std::string>& study, const std::string& name) {
    const fs::path out = scratch_ / name;
    const run_result r = run(study_command(study, {"--out", out}), scratch_);
    // Not an ASSERT, because gtest's fatal assertions need a function returning void. After a
    // failure the test goes on with whatever the folder holds.
    EXPECT_EQ(r.status, 0) << r.errors;
    return out;
  }

  // Shard k of count into scratch/prefix-k.
  fs::path shard(const std::vector<std::string>& study, int k, int count, const std::string& prefix = "shard") {
    const fs::path out = scratch_ / (prefix + "-" + std::to_string(k));
    // The job count varies with k (shard 1 gets 2 jobs, shard 2 gets 3, shard 3 gets 1), so the
    // comparisons with a whole run also cover shards computed with different numbers of jobs.
    const run_result r = run(study_command(study, {"--shard", std::to_string(k) + "/" + std::to_string(count),
                                                    "--jobs", std::to_string(1 + k % 3), "--out", out}),
                             scratch_);
    EXPECT_EQ(r.status, 0) << r.errors;
    return out;
  }

  // Returns the result unchecked, since the refusal tests expect a failure.
  run_result merge(const fs::path& out, const std::vector<fs::path>& shards) {
    std::vector<std::string> argv{STUDY_PATH, "merge", out};
    for (const fs::path& s : shards) argv.push_back(s);
    return run(argv, scratch_);
  }

  // Every file of `merged` but timing.json is the one of `one` byte for byte.
  void expect_same_study(const fs::path& one, const fs::path& merged) {
    for (const char* name : {"study.json", "points.csv"})
      EXPECT_TRUE(test_support::same_text(read_file(one / name), read_file(merged / name))) << name;
    // Directory order is unspecified, hence the sort. Comparing the full list makes a leftover
    // temporary file fail the test, and requires timing.json to exist though its content isn't
    // compared.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(merged)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"points.csv", "study.json", "timing.json"}));
  }

  fs::path scratch_;
};

TEST(ShardPlan, RangesCoverEveryColumnOnceWithCostNearAShare) {
  struct plan_case {
    const char* name;
    std::vector<double> costs;
    int count;
  };
  // Total cost is 80 * 1 + 20 * 50 = 1080, so a quarter is 270 and the bound checked below for
  // four shards is 270 + 50 = 320.
  std::vector<double> heavy_middle(100, 1.0);
  std::fill(heavy_middle.begin() + 40, heavy_middle.begin() + 60, 50.0);
  std::vector<double> one_heavy(10, 1.0);
  one_heavy[3] = 1000.0;
  const plan_case cases[] = {
      {"uniform", std::vector<double>(10, 1.0), 3},
      {"heavy middle", heavy_middle, 4},
      {"one heavy column", one_heavy, 4},
      {"a column each", std::vector<double>(7, 2.0), 7},
      {"one shard", heavy_middle, 1},
  };
  for (const plan_case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ranges = balanced_column_ranges(c.costs, c.count);
    ASSERT_EQ(static_cast<int>(ranges.size()), c.count);
    // Each range must start where the one before ended and hold at least one column. Together with
    // the check of the last end after the loop, this rules out gaps, overlaps and empty shards.
    int next = 0;
    const double total = std::accumulate(c.costs.begin(), c.costs.end(), 0.0);
    const double largest = *std::max_element(c.costs.begin(), c.costs.end());
    for (const column_range& r : ranges) {
      EXPECT_EQ(r.first, next);
      EXPECT_LT(r.first, r.end);
      next = r.end;
      const double cost = std::accumulate(c.costs.begin() + r.first, c.costs.begin() + r.end, 0.0);
      // Only a column too heavy to share may make a shard heavier than this.
      if (largest < total / c.count) {
        // With ten columns of cost 1 in 3 shards the limit is 3.33 + 1, so four columns at most.
        // The case with one heavy column skips this check, as 1000 exceeds 1009 / 4. So does a
        // column each, where the largest cost equals the share; there the non-empty ranges already
        // force one column per shard.
        EXPECT_LE(cost, total / c.count + largest);
      }
    }
    EXPECT_EQ(next, static_cast<int>(c.costs.size()));
  }
  // The heavy middle goes to shards of fewer columns than the light sides.
  const auto ranges = balanced_column_ranges(heavy_middle, 4);
  // The 40 light columns on the left cost only 40 of a 270 share, so an even cut adds four or five
  // heavy ones to the first shard, while about five heavy columns fill the second.
  EXPECT_LT(ranges[1].end - ranges[1].first, ranges[0].end - ranges[0].first);
}

TEST(ShardPlan, TheLaboratorysGridIsCutByCostNotByCount) {
  const study_parameters p = default_study_parameters();
  const auto costs = expected_column_costs(p);
  const auto ranges = balanced_column_ranges(costs, 4);
  const double total = std::accumulate(costs.begin(), costs.end(), 0.0);
  std::vector<int> widths;
  for (const column_range& r : ranges) {
    widths.push_back(r.end - r.first);
    const double cost = std::accumulate(costs.begin() + r.first, costs.begin() + r.end, 0.0);
    // Each shard must carry between 23% and 27% of the expected cost.
    EXPECT_NEAR(cost / total, 0.25, 0.02);
  }
  // A cut into equal column counts would give widths differing by at most one and fail here.
  EXPECT_GT(*std::max_element(widths.begin(), widths.end()), 2 * *std::min_element(widths.begin(), widths.end()));
}

TEST(ShardPlan, ShardSpecsOutsideOneToCountAreRefused) {
  // Accepted specs have 1 <= k <= count <= 10000 and nothing left over: "1/4/2" begins like a good
  // spec but is refused for its tail.
  for (const char* good : {"1/1", "2/4", "4/4", "10000/10000"}) EXPECT_TRUE(parse_shard_choice(good)) << good;
  for (const char* bad : {"0/4", "5/4", "a/4", "1/0", "1/", "/4", "1/10001", "1/4/2", "-1/4", "1 /4", "", "2"})
    EXPECT_FALSE(parse_shard_choice(bad)) << bad;
}

TEST_F(Shards, MergeIsOneRunByteForByteForAnyShardCount) {
  // The corner form, and the centre form with some formats: study.json's "given" too.
  const std::vector<std::string> centred = {"--center", "-0.5,0.25", "--pitch", "0.05", "--grid", "15x7",
                                            "--rounds", "200", "--formats", "float,pellinor_double"};
  for (const auto& study : {small_study, centred}) {
    SCOPED_TRACE(study[0]);
    // The first option, --corner or --center, goes into the folder names to keep the two studies
    // apart in the shared scratch folder.
    const fs::path one = whole(study, "one" + study[0]);
    for (int count : {1, 2, 3, 7}) {
      SCOPED_TRACE(std::to_string(count) + " shards");
      const std::string name = study[0] + std::to_string(count);
      std::vector<fs::path> shards;
      // Given in reverse: the merge orders them by their columns.
      for (int k = count; k >= 1; --k) shards.push_back(shard(study, k, count, "of" + name));
      const fs::path merged = scratch_ / ("merged" + name);
      const run_result r = merge(merged, shards);
      ASSERT_EQ(r.status, 0) << r.errors;
      expect_same_study(one, merged);
      const std::string timing = read_file(merged / "timing.json");
      // Looks for the entry of the last shard, such as "3/3", to show that the merged timing.json
      // still tells the shards apart.
      EXPECT_NE(timing.find("\"shard\": \"" + std::to_string(count) + "/" + std::to_string(count) + "\""),
                std::string::npos)
          << timing;
    }
  }
}

TEST_F(Shards, MergeJoinsColumnsTallerThanOneBlock) {
  // 4100 rows: each column is written as two blocks, in one run and in the merge
  // (right of the set, where points escape in a few rounds).
  const std::vector<std::string> tall = {"--corner", "1,0.5", "--pitch", "0.0001", "--grid", "3x4100",
                                         "--rounds", "50", "--formats", "double"};
  const fs::path one = whole(tall, "one");
  // Three columns over two shards leave one shard with two tall columns and the other with one, so
  // joins both within a shard and between shards are covered.
  const run_result r = merge(scratch_ / "merged", {shard(tall, 1, 2), shard(tall, 2, 2)});
  ASSERT_EQ(r.status, 0) << r.errors;
  expect_same_study(one, scratch_ / "merged");
}

TEST_F(Shards, MergeRefusesShardsThatAreNotOneWholeStudyAndWritesNothing) {
  const fs::path s1 = shard(small_study, 1, 3), s2 = shard(small_study, 2, 3), s3 = shard(small_study, 3, 3);
  std::vector<std::string> other = small_study;
  // Index 7 is the value's place in small_study, so reordering that list breaks this. Grid and
  // shard number stay those of s2, leaving the round count as the only difference.
  other[7] = "301";  // --rounds
  const fs::path foreign = shard(other, 2, 3, "foreign");
  const fs::path whole_run = whole(small_study, "whole");
  // A shard whose points.csv lost its last rows, its study.json intact.
  const fs::path cut = scratch_ / "cut";
  fs::copy(s2, cut);
  const std::string points = read_file(s2 / "points.csv");
  // Relies on the cut falling inside a row. If the row format changed so that it fell just after a
  // newline, the refusal for missing rows would be expected instead.
  fs::resize_file(cut / "points.csv", points.size() - 100);
  // A shard whose points.csv is whole rows but too few of them.
  const fs::path short_rows = scratch_ / "short";
  fs::copy(s2, short_rows);
  // Starting at size - 2 skips the final newline, so the search finds the one before the last row.
  // For "h\na\nb\n", 6 bytes long, it finds index 3 and keeps 4 bytes, "h\na\n": exactly one row
  // is dropped.
  fs::resize_file(short_rows / "points.csv", points.rfind('\n', points.size() - 2) + 1);
  // A shard stopped before it began.
  const fs::path empty = scratch_ / "empty";
  fs::create_directory(empty);

  struct refusal {
    const char* name;
    std::vector<fs::path> shards;
    // The expected text for a missing shard stops before the column numbers, as those depend on
    // the cost plan.
    std::string says;
  };
  const refusal cases[] = {
      {"a shard missing", {s1, s3}, "shard 2/3 (columns "},
      {"a shard twice", {s1, s2, s2, s3}, "shard 2/3 is given twice"},
      {"a shard of another study", {s1, foreign, s3}, foreign.string() + " belongs to another study"},
      {"a shard cut short in a row", {s1, cut, s3}, cut.string() + "/points.csv ends in the middle of a row"},
      {"a shard short of rows", {s1, short_rows, s3}, "the shard is cut short"},
      {"a shard that never started", {s1, empty, s3}, empty.string() + " holds no readable study.json"},
      {"a whole study", {whole_run}, whole_run.string() + " is a whole study, not a shard"},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share this path, which works only because a refused merge doesn't create the
    // folder.
    const fs::path out = scratch_ / "out";
    const run_result r = merge(out, c.shards);
    EXPECT_EQ(r.status, 65) << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("nothing written"), std::string::npos) << r.errors;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(Shards, MergeRefusesAShardThatAStopCutShort) {
  // Deep enough that a column takes a while: the stop comes while rows are written.
  const std::vector<std::string> deep = {"--center", "-0.7436438870371587,0.1318259042053119", "--pitch", "1e-14",
                                         "--grid", "200x100", "--rounds", "3000"};
  const fs::path s1 = scratch_ / "stopped";
  pid_t pid = -1;
  // Started through run directly, because shard would wait for the end and expect status 0.
  run(study_command(deep, {"--shard", "1/2", "--jobs", "1", "--out", s1}), scratch_, &pid, false);
  // The pid stays -1 if the spawn failed, and kill with -1 would signal every process this user
  // may signal.
  ASSERT_GT(pid, 0);
  // Waits for the first row after the header.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Two lines mean the header and one complete row. The deadline keeps a stuck shard from blocking
  // the test forever.
  while (std::chrono::steady_clock::now() < deadline && line_count(s1 / "points.csv") < 2)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The child hasn't been reaped yet, so the pid still belongs to it even if it has already ended.
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // The program must catch the signal and exit by itself with 130; a shard that finished too early
  // exits otherwise and is reported here, not as a puzzling merge result.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << "the shard ended before the stop";
  const run_result r = merge(scratch_ / "out", {s1});
  EXPECT_EQ(r.status, 65);
  // Shard 2/2 is absent too, yet the message has to name the incomplete shard.
  EXPECT_NE(r.errors.find(s1.string() + " (shard 1/2) is incomplete"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("stopped by SIGINT"), std::string::npos) << r.errors;
  EXPECT_FALSE(fs::exists(scratch_ / "out"));
}

TEST_F(Shards, MergeLeavesAFolderWithFilesAlone) {
  const fs::path out = scratch_ / "out";
  fs::create_directory(out);
  std::ofstream(out / "notes.txt") << "mine\n";
  // A single shard 1/1 is a complete set, so the occupied folder is the only ground for refusal;
  // it has its own status, 74, where bad shards give 65.
  const run_result r = merge(out, {shard(small_study, 1, 1)});
  EXPECT_EQ(r.status, 74) << r.errors;
  EXPECT_NE(r.errors.find("already holds files"), std::string::npos) << r.errors;
  EXPECT_EQ(read_file(out / "notes.txt"), "mine\n");
  EXPECT_FALSE(fs::exists(out / "points.csv"));
}

TEST_F(Shards, BadShardAndSlurmOptionsGetOneLine) {
  struct bad_case {
    std::vector<std::string> options;
    std::string says;
  };
  const bad_case cases[] = {
      {{"--shard", "5/4"}, "--shard \"5/4\" is not k/K"},
      {{"--grid", "3x2", "--shard", "1/4"}, "--shard 1/4 needs a grid of at least 4 columns"},
      {{"--shard", "1/2", "--slurm", "2"}, "give --shard k/K or --slurm K, not both"},
      {{"--partition", "lab"}, "need --slurm K"},
      {{"--slurm-script-only"}, "need --slurm K"},
      {{"--slurm", "0"}, "--slurm \"0\" is not a number of shards"},
      {{"--slurm", "2", "--time", "soon"}, "--time \"soon\" is not a time limit"},
      {{"--slurm", "2", "--cpus-per-task", "0"}, "--cpus-per-task \"0\" is not a whole number"},
      {{"--slurm", "2", "--partition", "a b"}, "--partition \"a b\" is not a partition name"},
      {{"--grid", "3x2", "--slurm", "4"}, "--slurm 4 needs a grid of at least 4 columns"},
  };
  for (const bad_case& c : cases) {
    std::vector<std::string> argv{STUDY_PATH, "--out", scratch_ / "out"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    const run_result r = run(argv, scratch_);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    // Exactly one newline, so no usage text may follow the message.
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_FALSE(fs::exists(scratch_ / "out")) << c.says;
  }
}

TEST_F(Shards, TheBatchScriptsRunAsSlurmRunsThemGiveTheWholeStudy) {
  // A folder name a shell would split and unquote: the scripts must not.
  const fs::path out = scratch_ / "a study's \"deep\" $HOME";
  const run_result written =
      run(study_command(small_study, {"--slurm", "3", "--slurm-script-only", "--cpus-per-task", "2", "--out", out}),
          scratch_);
  ASSERT_EQ(written.status, 0) << written.errors;
  const std::string script = read_file(out / "study.sbatch");
  // Task indices start at 0 but shard numbers at 1, so the script has to turn tasks 0 to 2 into
  // shards 1/3 to 3/3.
  EXPECT_NE(script.find("#SBATCH --array=0-2\n"), std::string::npos) << script;
  EXPECT_NE(script.find("#SBATCH --cpus-per-task=2\n"), std::string::npos) << script;
  // Each task as Slurm starts it: in the folder, with its index in the environment.
  for (int task = 0; task < 3; ++task) {
    // Set in the test process itself, since run hands its environment to the child; both variables
    // are removed before the merge script and later runs.
    setenv("SLURM_ARRAY_TASK_ID", std::to_string(task).c_str(), 1);
    setenv("SLURM_CPUS_PER_TASK", "2", 1);
    // The folder is passed as $1 and quoted (the second "bash" is $0), so this outer shell doesn't
    // interpret the odd name and only the scripts' own quoting is tested.
    const run_result r = run({"bash", "-c", "cd \"$1\" && bash study.sbatch", "bash", out}, scratch_);
    ASSERT_EQ(r.status, 0) << r.errors;
  }
  unsetenv("SLURM_ARRAY_TASK_ID");
  unsetenv("SLURM_CPUS_PER_TASK");
  const run_result r = run({"bash", "-c", "cd \"$1\" && bash merge.sbatch", "bash", out}, scratch_);
  ASSERT_EQ(r.status, 0) << r.errors;
  expect_same_study(whole(small_study, "one"), out / "study");
}

}  // namespace
