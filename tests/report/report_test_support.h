#pragma once
// Helpers of the report tests: runs of Pellinor's walk and of pellinor-report in
// folders of their own, CSV files as tables, and a plain exact agreement count.
#include <gmp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "csv_fields.h"
#include "report_data.h"
#include "spawn_program.h"
#include "test_files.h"

namespace report_test {

namespace fs = std::filesystem;

using test_files::read_text;
using test_files::write_text;

// A fresh folder named after the running test.
inline fs::path fresh_folder(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("report_test_" + std::to_string(::getpid()) + "_" + info->name() + "_" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Removes the folders fresh_folder made in this process.
inline void remove_fresh_folders() {
  std::string prefix = "report_test_" + std::to_string(::getpid()) + "_";
  std::vector<fs::path> mine;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) mine.push_back(entry.path());
  }
  for (const fs::path& dir : mine) fs::remove_all(dir);
}

// Pellinor's walk over columns [c0, c1) and rows [r0, r1) in `dir`, its standard
// output saved as stdout.txt, as make run keeps it.
inline void make_run(const fs::path& dir, int c0, int c1, int r0, int r1) {
  std::string error;
  int status = run_program({PELLINOR_RANGE_PATH, std::to_string(c0), std::to_string(c1), std::to_string(r0),
                            std::to_string(r1)},
                           dir.string(), (dir / "stdout.txt").string(), error);
  ASSERT_EQ(status, 0) << error;
}

// The fixture of a suite whose cases share one run of Pellinor's walk over
// Suite::block ({c0, c1, r0, r1}), made once per suite in a folder of its own
// (Suite::run_name and the process id); each case changes copies of it only.
template <typename Suite>
class SharedRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_dir_ = new fs::path(fs::temp_directory_path() / (std::string(Suite::run_name) + "_" + std::to_string(::getpid())));
    fs::remove_all(*run_dir_);
    fs::create_directories(*run_dir_);
    make_run(*run_dir_, Suite::block[0], Suite::block[1], Suite::block[2], Suite::block[3]);
  }
  static void TearDownTestSuite() {
    remove_fresh_folders();
    fs::remove_all(*run_dir_);
    delete run_dir_;
  }
  // A copy of the run's folder (its log.txt, log_zero.txt and stdout.txt) to change.
  fs::path copy_of_run(const std::string& tag) {
    fs::path dir = fresh_folder(tag);
    for (const char* f : {"log.txt", "log_zero.txt", "stdout.txt"}) fs::copy_file(*run_dir_ / f, dir / f);
    return dir;
  }
  static inline fs::path* run_dir_ = nullptr;
};

struct report_result {
  int status;
  std::string err;  // standard output and error of the report
};

// The report with args, its messages kept in log_dir; through launcher when
// one is given (a program and its arguments before the report's path, such as
// a shell that sets a limit and execs the rest).
inline report_result run_report(const std::vector<std::string>& args, const fs::path& log_dir,
                                const std::vector<std::string>& launcher = {}) {
  std::vector<std::string> argv = launcher;
  argv.push_back(REPORT_PATH);
  argv.insert(argv.end(), args.begin(), args.end());
  fs::path log = log_dir / "messages.txt";
  fs::remove(log);
  std::string error;
  int status = run_program(argv, log_dir.string(), log.string(), error);
  return {status, error + read_text(log)};
}

using csv_row = std::map<std::string, std::string>;

// A CSV file with a head line, as rows keyed by the head's names (no quoting).
inline std::vector<csv_row> read_csv(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> head;
  std::vector<csv_row> rows;
  if (std::getline(in, line)) head = lab::csv_fields(line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells = lab::csv_fields(line);
    csv_row row;
    for (std::size_t n = 0; n < head.size() && n < cells.size(); ++n) row[head[n]] = cells[n];
    rows.push_back(row);
  }
  return rows;
}

// The largest n with |m - e| * 10^n <= |e| by repeated multiplication by ten;
// agree_exact when m = e.
inline int plain_agreement(const mpq_t e, double m) {
  mpq_t md, rel, ten;
  mpq_inits(md, rel, ten, nullptr);
  mpq_set_d(md, m);
  int n = 0;
  if (mpq_equal(e, md)) {
    n = agree_exact;
  } else if (mpq_sgn(e) != 0 && mpq_sgn(e) == mpq_sgn(md)) {
    mpq_sub(rel, md, e);
    mpq_div(rel, rel, e);
    mpq_abs(rel, rel);
    mpq_set_ui(ten, 10, 1);
    for (;;) {
      mpq_mul(rel, rel, ten);
      if (mpq_cmp_ui(rel, 1, 1) > 0) break;
      ++n;
    }
  }
  mpq_clears(md, rel, ten, nullptr);
  return n;
}

// The page opened from disk in headless Chromium, in a window 1250 pixels wide:
// `what` is --dump-dom (the DOM after load, into `out`) or --screenshot=<file>
// (the browser's messages into `out`). Its profile is a folder of its own in `dir`.
inline void open_in_browser(const fs::path& dir, const fs::path& page, const std::string& what, const fs::path& out) {
  std::vector<std::string> argv{"chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--hide-scrollbars", "--force-device-scale-factor=1", "--window-size=1250,9000",
                                "--user-data-dir=" + (dir / ("profile-" + out.stem().string())).string(), what};
  if (::geteuid() == 0) argv.push_back("--no-sandbox");  // the browser refuses its sandbox as root
  argv.push_back("file://" + page.string());
  std::string error;
  int status = run_program(argv, dir.string(), out.string(), error);
  ASSERT_EQ(status, 0) << error << read_text(out);
}

}  // namespace report_test
