#pragma once
// Shared set-up of the viewer tests: a fresh headless backend, a scratch
// working directory for the text files the viewer appends to, the decimal
// allocation trace off (as the program has it when its standard output goes
// to the null device), a chosen number of jobs, and a view of a chosen client
// size inside a plain top-level window.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Quorvaneview.h"
#include "decimal_output.h"
#include "headless_backend.h"
#include "scratch_folder.h"

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// Sets (or, with an empty value, removes) a variable of this process's environment.
inline void set_environment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
#endif
}

// Sends standard output to the null device while alive (the decimal trace is large).
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null_fd = open(kNullDevice, O_WRONLY);
    dup2(null_fd, 1);
    close(null_fd);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_decimal_trace(false);
    set_jobs(1);
    platform::set_backend(&backend_);
    previous_dir_ = std::filesystem::current_path();
    const char* inherited = std::getenv(kScratchVariable);
    owns_scratch_ = inherited == nullptr || *inherited == '\0';
    if (owns_scratch_) {
      scratch_ = test_support::make_scratch_folder("viewer_test_");
      set_environment(kScratchVariable, scratch_.string());
    } else {
      scratch_ = inherited;
    }
    std::filesystem::current_path(scratch_);
  }

  void TearDown() override {
    if (frame_.m_hWnd) frame_.DestroyWindow();  // takes the view with it
    std::filesystem::current_path(previous_dir_);
    if (owns_scratch_) {
      std::filesystem::remove_all(scratch_);
      set_environment(kScratchVariable, "");
    }
    AfxSetMainWnd(nullptr);
    platform::set_backend(nullptr);
    set_environment("QUORVANE_JOBS", "");
    set_decimal_trace(true);
  }

  // The number of threads the following passes compute with (1: the pass
  // thread alone).
  static void set_jobs(int jobs) { set_environment("QUORVANE_JOBS", std::to_string(jobs)); }

  // A view whose client area is w x h, with nothing queued.
  CQuorvaneView* make_view(int w, int h) {
    EXPECT_TRUE(frame_.CreateEx(0, nullptr, "Quorvane", WS_OVERLAPPEDWINDOW, 0, 0, w + 40, h + 80,
                                nullptr, 0));
    auto* view = static_cast<CQuorvaneView*>(RUNTIME_CLASS(CQuorvaneView)->CreateObject());
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, w, h), &frame_, 0));
    backend_.clear_queue();
    return view;
  }

  // One paint of the view, as the framework delivers it.
  void paint(CQuorvaneView* view) {
    QuietStdout quiet;
    view->SendMessage(WM_PAINT);
  }

  // The text of a file the program appended to, its lines ending in '\n' (on
  // Windows the program writes CR LF, as text files there have it).
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
#ifdef _WIN32
    std::string lines;
    const std::string raw = text.str();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '\r' || i + 1 == raw.size() || raw[i + 1] != '\n') lines += raw[i];
    }
    return lines;
#else
    return text.str();
#endif
  }

  static bool exists(const std::string& path) { return std::filesystem::exists(path); }

  // Whether this process runs the test again for one death test (Windows has
  // no fork): it skips the test's other death tests, so the files of theirs
  // that the rest of the test checks are not there, and it ends in its own.
  bool rerun_for_a_death_test() const { return !owns_scratch_; }

  platform::HeadlessBackend backend_;
  CWnd frame_;
  std::filesystem::path scratch_;
  bool owns_scratch_ = false;
  std::filesystem::path previous_dir_;

 private:
  // A death test on Windows runs its test again in a new process, started in
  // the parent's working folder: that process takes the parent's scratch
  // folder, named here in the environment, instead of making one of its own.
  static constexpr const char* kScratchVariable = "VIEWER_TEST_SCRATCH";
};
