// Quorvane under hostile conditions: failing digit-string allocations in the
// pixel iteration, and output files that cannot be written during a pass.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocked_files.h"
#include "child_process.h"
#include "digit_alloc_faults.h"
#include "framework.h"
#include "headless_backend.h"
#include "lab_constants.h"
#include "paint_pixel.h"
#include "pixel_iteration.h"
#include "quiet_stdout.h"
#include "trace_text.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// In process: one pixel on the headless backend, in a scratch folder.

class QuorvaneAllocationFault : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_backend(&backend_);
    previous_dir_ = fs::current_path();
    dir_ = child::fresh_folder();
    fs::current_path(dir_);
    ASSERT_TRUE(frame_.CreateEx(0, nullptr, "Quorvane", WS_OVERLAPPEDWINDOW, 0, 0, 240, 240,
                                nullptr, 0));
    backend_.clear_queue();
  }
  void TearDown() override {
    decimal_fault::fail_nth_allocation(0);
    if (frame_.m_hWnd) frame_.DestroyWindow();
    fs::current_path(previous_dir_);
    fs::remove_all(dir_);
    platform::set_backend(nullptr);
  }

  struct pixel_run {
    int rounds;
    std::string library_lines;  // the decimal library's std::cout error lines
    COLORREF colour;
    long sites;  // digit-string allocations the pixel made
  };

  // Point c = -1.898 + 0.4i at 500 x 250 (column 22, row 100), which escapes in
  // round 2, with the n-th digit-string allocation of the pixel failing (0: none).
  pixel_run iterate(long fail_at) {
    quiet_stdout quiet;
    const my_floatI x0I("-1.898"), y0I("0.400"), delta_I("0.0160"), two_I("2"), four_I("4.0");
    const my_floatII x0II("-1.898"), y0II("0.400"), delta_II("0.0160"), two_II("2"),
        four_II("4.0");
    pixel_run r{0, {}, 0, 0};
    CClientDC dc(&frame_);
    const long before = decimal_fault::allocations_made();
    decimal_fault::fail_nth_allocation(fail_at);
    r.rounds = test_support::paint_pixel(
        dc, PixelInput{3, 4, -1.898, 0.4, x0I, y0I, x0II, y0II, delta_I, delta_II, two_I, four_I, two_II, four_II});
    decimal_fault::fail_nth_allocation(0);
    r.sites = decimal_fault::allocations_made() - before;
    r.library_lines = quiet.text();
    r.colour = GetPixel(dc, 3, 4);
    return r;
  }

  platform::HeadlessBackend backend_;
  CWnd frame_;
  fs::path dir_, previous_dir_;
};

// Every digit-string allocation of the pixel fails in turn: the library
// reports it, the iteration goes on to a round count and paints the pixel, and
// nothing is left over for the next pixel. Disagreements the damage causes are
// shown in boxes, answered OK.
TEST_F(QuorvaneAllocationFault, EverySiteOfAPixelReportsAndGoesOn) {
  const pixel_run clean = iterate(0);
  const long sites = clean.sites;
  ASSERT_EQ(clean.rounds, 2);
  ASSERT_EQ(clean.library_lines, "");
  ASSERT_TRUE(backend_.message_boxes().empty());
  ASSERT_GT(sites, 50);

  for (long n = 1; n <= sites; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(sites));
    const pixel_run r = iterate(n);
    EXPECT_GE(r.rounds, 0);
    EXPECT_LE(r.rounds, lab::rounds_per_point);
    EXPECT_NE(r.library_lines.find("ERROR:no memory space"), std::string::npos);
  }

  backend_.clear_message_boxes();
  const pixel_run after = iterate(0);
  EXPECT_EQ(after.rounds, clean.rounds);
  EXPECT_EQ(after.colour, clean.colour);
  EXPECT_EQ(after.library_lines, "");
  EXPECT_TRUE(backend_.message_boxes().empty());
}

// ---------------------------------------------------------------------------
// The program's start-up and the beginning of its first pass (the pass is cut
// by closing the window, which ends the process with 0), run unprivileged in
// a folder where one output file cannot be written: the same pixels and message
// boxes, the same exit code, the files that still work get the same lines, and
// each blocked file is named once on standard error with the reason.

const char* const kPixels = "300";


// Standard error split into the lines that report a file failure and the rest
// (pixels and boxes).
struct split_err {
  std::set<std::string> reports;
  std::string rest;
};

split_err split_reports(const std::string& err) {
  const std::string prefix = "Quorvane: cannot write ";
  split_err out;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    if (line.compare(0, prefix.size(), prefix) == 0) {
      EXPECT_TRUE(out.reports.insert(line).second) << "reported twice: " << line;
    } else {
      out.rest += line;
    }
    at = end;
  }
  return out;
}

// The one line each blocked file gets: its name and why it cannot be written.
std::set<std::string> expected_reports(const blocked::fault& f) {
  std::set<std::string> lines;
  for (const char* file : {"log.txt", "draw_coordinates.txt"}) {
    if (blocked::blocks(f, file)) lines.insert(blocked::cannot_write_line("Quorvane", file, f));
  }
  return lines;
}

class QuorvaneUnwritableFile : public ::testing::TestWithParam<blocked::fault> {};

TEST_P(QuorvaneUnwritableFile, PassGoesOnWithTheSamePixels) {
  if (!child::runs_unprivileged(QUORVANE_CUT_PASS_PATH)) GTEST_SKIP() << "the program cannot run unprivileged";
  const blocked::fault& f = GetParam();
  fs::path clean_dir = child::fresh_folder("_clean");
  child::open_to_everyone(clean_dir);
  const child::result clean =
      child::run(QUORVANE_CUT_PASS_PATH, {kPixels}, clean_dir, child::stdin_mode::end_of_file, 0, true);
  ASSERT_TRUE(clean.exited);
  ASSERT_EQ(clean.exit_status, 0);
  ASSERT_NE(clean.err.find("pixel 1 49 "), std::string::npos) << "the pass did not get far";

  fs::path dir = child::fresh_folder();
  if (!blocked::apply(dir, f)) GTEST_SKIP() << "this test may not mount a tmpfs for a full disk";
  const child::result r =
      child::run(QUORVANE_CUT_PASS_PATH, {kPixels}, dir, child::stdin_mode::end_of_file, 0, true);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_status, 74) << "the status says that an output failed";
  const split_err err = split_reports(r.err);
  EXPECT_TRUE(blocked::same_text(err.rest, clean.err));  // pixels and boxes
  EXPECT_EQ(err.reports, expected_reports(f));
  if (blocked::log_opens(f)) {
    // The allocation trace: the consistency tests go with the log groups.
    EXPECT_TRUE(blocked::same_text(without_addresses(r.out), without_addresses(clean.out)));
  }
  blocked::expect_files_as_without_the_fault(dir, clean_dir, f, {"log.txt", "draw_coordinates.txt"});
  blocked::remove(dir);
  blocked::remove(clean_dir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, QuorvaneUnwritableFile,
    ::testing::Values(
        blocked::fault{"ReadOnlyFolder", "", blocked::how::read_only_folder},
        blocked::fault{"ReadOnlyLog", "log.txt", blocked::how::read_only_file},
        blocked::fault{"FullLog", "log.txt", blocked::how::full_disk},
        blocked::fault{"ReadOnlyDrawCoordinates", "draw_coordinates.txt",
                       blocked::how::read_only_file},
        blocked::fault{"FullDrawCoordinates", "draw_coordinates.txt", blocked::how::full_disk}),
    [](const ::testing::TestParamInfo<blocked::fault>& p) { return std::string(p.param.name); });

}  // namespace
