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

// Sends standard output to /dev/null while alive (the decimal trace is large).
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null_fd = open("/dev/null", O_WRONLY);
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
    std::string pattern = ::testing::TempDir() + "viewer_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
  }

  void TearDown() override {
    if (frame_.m_hWnd) frame_.DestroyWindow();  // takes the view with it
    std::filesystem::current_path(previous_dir_);
    std::filesystem::remove_all(scratch_);
    AfxSetMainWnd(nullptr);
    platform::set_backend(nullptr);
    unsetenv("QUORVANE_JOBS");
    set_decimal_trace(true);
  }

  // The number of threads the following passes compute with (1: the pass
  // thread alone).
  static void set_jobs(int jobs) { setenv("QUORVANE_JOBS", std::to_string(jobs).c_str(), 1); }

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

  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static bool exists(const std::string& path) { return std::filesystem::exists(path); }

  platform::HeadlessBackend backend_;
  CWnd frame_;
  std::filesystem::path scratch_;
  std::filesystem::path previous_dir_;
};
