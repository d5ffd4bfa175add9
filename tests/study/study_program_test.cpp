// The built pellinor-study as a user runs it: the same bytes for any number of
// jobs, whole rows after a stop at a random moment, one line and status 2 for a
// bad argument, and outputs that cannot be written named, with what was
// written before intact.
#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "study_rows.h"
#include "study_test_support.h"

namespace {

using namespace study_test;

// Forty columns of 30 rows, 1200 points in all. The height of 30 is repeated as a literal where
// the rows are checked.
const std::vector<std::string> boundary_study{"--corner", "-0.8,0.3", "--pitch", "0.004", "--grid", "40x30",
                                              "--rounds", "300"};

// args is a copy, so the shared lists stay as they are, and the additions always go at the end.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Every line after the header has the header's fields, and line n is point
// (n / height, n % height): whole rows in column order.
void expect_whole_rows_in_order(const std::string& csv, int height) {
  // An empty file has neither a last character nor a header line, so the checks below must not be
  // reached with one.
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv.back(), '\n') << "points.csv ends inside a row";
  const std::vector<std::string> lines = lines_of(csv);
  const std::size_t fields = lab::csv_fields(lines[0]).size();
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::vector<std::string> f = lab::csv_fields(lines[n]);
    ASSERT_EQ(f.size(), fields) << "row " << n << ": " << lines[n];
    EXPECT_EQ(f[0], std::to_string((n - 1) / height)) << "row " << n;
    EXPECT_EQ(f[1], std::to_string((n - 1) % height)) << "row " << n;
  }
}

// The run with one job sets the reference, and the runs with two jobs and with no --jobs option
// must reproduce it byte for byte.
TEST(StudyProgram, AnyNumberOfJobsWritesTheSameBytes) {
  const fs::path dir = test_support::make_scratch_folder("study_jobs_");
  // A study near the boundary, and a grid of tall columns cut into blocks.
  const std::vector<std::vector<std::string>> studies{
      boundary_study, {"--corner", "2,1", "--pitch", "0.0001", "--grid", "3x5000", "--rounds", "10"}};
  for (std::size_t s = 0; s < studies.size(); ++s) {
    std::string first_points, first_json;
    for (const char* jobs : {"1", "2", ""}) {
      const fs::path out = dir / ("study" + std::to_string(s) + "-jobs" + jobs);
      std::vector<std::string> args = with(studies[s], {"--out", out.string()});
      if (*jobs) args = with(args, {"--jobs", jobs});
      const run_result r = run_study(args, dir);
      ASSERT_EQ(r.status, 0) << r.err;
      // Only these two files are compared. timing.json names the number of jobs, so it differs
      // between runs by its nature.
      const std::string points = read_text(out / "points.csv"), json = read_text(out / "study.json");
      EXPECT_TRUE(fs::exists(out / "timing.json"));
      if (*jobs) {
        EXPECT_NE(read_text(out / "timing.json").find("\"jobs\": " + std::string(jobs)), std::string::npos);
      }
      if (first_points.empty()) {
        first_points = points;
        first_json = json;
        // Checked for the first run only, since the later ones must equal it anyway.
        expect_whole_rows_in_order(points, s == 0 ? 30 : 5000);
        EXPECT_NE(json.find("\"complete\": true"), std::string::npos);
      } else {
        EXPECT_EQ(points, first_points) << "jobs " << jobs;
        EXPECT_EQ(json, first_json) << "jobs " << jobs;
      }
    }
  }
  fs::remove_all(dir);
}

TEST(StudyProgram, AStopAtARandomMomentLeavesWholeRowsAndSaysSo) {
  const fs::path dir = test_support::make_scratch_folder("study_stop_");
  const unsigned seed = std::random_device{}();
  // Any failure then prints the seed, and with it the delay that was drawn.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::vector<std::string> args{"--corner", "-0.8,0.3", "--pitch", "0.002", "--grid",  "120x60",
                                      "--rounds", "3000",     "--out",   (dir / "s").string()};
  std::vector<std::string> argv{STUDY_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  // Started without waiting, because the signal has to reach a process that is still running.
  child c = start(argv, dir / "out.txt", dir / "err.txt");
  // Once the first columns are out, a moment later chosen at random.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // This waits for the first newline, which ends the header, so a stop may leave no rows at all;
  // the last check allows for that. The deadline keeps a study that writes nothing from hanging
  // the test.
  while (read_text(dir / "s/points.csv").find('\n') == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
  ::kill(c.pid, SIGINT);
  const int status = finish(c);
  const std::string csv = read_text(dir / "s/points.csv"), json = read_text(dir / "s/study.json");
  // A study that finished first has nothing to show about stopping, so the run counts as skipped
  // and not as passed.
  if (status == 0) GTEST_SKIP() << "the study ended before the signal came";
  // 128 plus 2, the number of SIGINT, as shells report a process ended by that signal.
  EXPECT_EQ(status, 130);
  expect_whole_rows_in_order(csv, 60);
  const std::vector<std::string> lines = lines_of(csv);
  const long long rows = static_cast<long long>(lines.size()) - 1;
  // 60 is the height of the grid, so the row count must be a multiple of it.
  EXPECT_EQ(rows % 60, 0) << "a column is written whole or not at all";
  EXPECT_NE(json.find("\"complete\": false"), std::string::npos) << json;
  EXPECT_NE(json.find("\"rows\": " + std::to_string(rows) + ","), std::string::npos) << json;
  EXPECT_NE(json.find("stopped by SIGINT after " + std::to_string(rows) + " whole rows"), std::string::npos) << json;
  EXPECT_NE(read_text(dir / "err.txt").find("stopped by SIGINT"), std::string::npos);
  // The last column written is the column itself, not only whole lines.
  if (rows > 0) {
    study_parameters p = default_study_parameters();
    // Feeds the same options to the library, leaving out the final pair, --out and its folder,
    // which is no parameter of the study. Of the ten strings, n takes 0, 2, 4 and 6.
    for (std::size_t n = 0; n + 1 < args.size() - 2; n += 2) ASSERT_EQ(apply_study_option(p, args[n], args[n + 1]), "");
    finish_study_parameters(p);
    // With 180 rows, columns 0, 1 and 2 are out and the last is 2.
    const int last = static_cast<int>(rows / 60) - 1;
    const rows_block block = compute_rows(p, last, 0, 60);
    // The column is computed again in this process and must equal the tail of the file byte for
    // byte, which catches wrong values in rows that are otherwise well formed.
    EXPECT_EQ(csv.substr(csv.size() - block.text.size()), block.text);
  }
  fs::remove_all(dir);
}

TEST(StudyProgram, ABadArgumentGetsOneLineAndStatusTwo) {
  const fs::path dir = test_support::make_scratch_folder("study_args_");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--pitch", "0"}, "--pitch \"0\" is not an exact decimal number greater than 0"},
      {{"--pitch", "-1e-3"}, "greater than 0"},
      {{"--pitch", "1e-14x"}, "is not an exact decimal number"},
      {{"--pitch", "1e99999"}, "is not an exact decimal number"},
      {{"--corner", "1"}, "--corner \"1\" is not two exact decimal numbers X,Y"},
      {{"--center", "0.1,abc"}, "is not two exact decimal numbers"},
      {{"--corner", "1,2", "--center", "0,0"}, "give the grid's place once"},
      {{"--grid", "0x5"}, "--grid \"0x5\" is not WxH"},
      {{"--grid", "100000x1001"}, "at most 100000000"},
      {{"--grid", "500"}, "is not WxH"},
      {{"--rounds", "0"}, "--rounds \"0\" is not a whole number from 1 to 1000000"},
      {{"--rounds", "1000001"}, "from 1 to 1000000"},
      {{"--rounds", "+5"}, "from 1 to 1000000"},
      {{"--formats", "double,double"}, "is not a list of distinct formats"},
      {{"--formats", "quad"}, "is not a list of distinct formats"},
      {{"--formats", ""}, "is not a list of distinct formats"},
      {{"--max-bits", "63"}, "from 64 to 1048576"},
      {{"--jobs", "0"}, "--jobs \"0\" is not a whole number from 1 to 256"},
      {{"--jobs", "four"}, "is not a whole number from 1 to 256"},
      {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
      {{"--rounds"}, "--rounds needs a value"},
  };
  for (const auto& t : cases) {
    const fs::path out = dir / "never-made";
    // --out goes first so that the case's arguments end the command line; otherwise the lone
    // --rounds would take --out as its value.
    const run_result r = run_study(with({"--out", out.string()}, t.args), dir);
    SCOPED_TRACE(t.says);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    // rfind with position 0 matches only at the start, so the line must begin with the program's
    // name.
    EXPECT_EQ(r.err.rfind("pellinor-study: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(t.says), std::string::npos) << r.err;
    // Arguments have to be checked before any output is made. All cases share this one path, so a
    // folder made by one would fail the later cases too.
    EXPECT_FALSE(fs::exists(out)) << "a refused study made its folder";
  }
  fs::remove_all(dir);
}

TEST(StudyProgram, OutputsThatCannotBeWrittenAreNamedAndWhatWasWrittenStays) {
  const fs::path dir = test_support::make_scratch_folder("study_outputs_");
  // A folder that cannot be made.
  run_result r = run_study(with(boundary_study, {"--out", (dir / "no/such/folder").string()}), dir);
  // Failures of output have a status of their own, apart from the 2 of a bad argument.
  EXPECT_EQ(r.status, 74);
  EXPECT_NE(r.err.find("cannot make the study folder " + (dir / "no/such/folder").string()), std::string::npos)
      << r.err;
  // A folder of someone else's files is not touched.
  fs::create_directories(dir / "theirs");
  { std::ofstream(dir / "theirs/notes.txt") << "mine\n"; }
  r = run_study(with(boundary_study, {"--out", (dir / "theirs").string()}), dir);
  EXPECT_EQ(r.status, 74);
  EXPECT_NE(r.err.find("already holds files"), std::string::npos) << r.err;
  EXPECT_EQ(read_text(dir / "theirs/notes.txt"), "mine\n");
  // The refusal must come before any file is opened, so the folder gains nothing and the note
  // keeps its text.
  EXPECT_FALSE(fs::exists(dir / "theirs/points.csv"));
  // A full disk, as a file-size limit: points.csv keeps whole rows up to it.
  const rlim_t limit = 60000;
  // The limit, in bytes, is handed to the child run. It falls at an arbitrary place in a row, so
  // only a program that deals with the partial row leaves a file ending in a newline.
  r = run_study(with(boundary_study, {"--out", (dir / "full").string()}), dir, limit);
  EXPECT_EQ(r.status, 74);
  EXPECT_NE(r.err.find("cannot write " + (dir / "full/points.csv").string() + ": File too large"),
            std::string::npos)
      << r.err;
  const std::string csv = read_text(dir / "full/points.csv");
  EXPECT_LE(csv.size(), limit);
  // Guards against passing with a file that holds little more than a header: a good number of rows
  // must have been written before the limit struck.
  EXPECT_GT(csv.size(), 1000u);
  expect_whole_rows_in_order(csv, 30);
  const std::string json = read_text(dir / "full/study.json");
  EXPECT_NE(json.find("\"complete\": false"), std::string::npos) << json;
  // The reason has to be recorded in the study's own file as well as on standard error, so the
  // folder explains by itself why it is incomplete.
  EXPECT_NE(json.find("File too large"), std::string::npos) << json;
  fs::remove_all(dir);
}

}  // namespace
