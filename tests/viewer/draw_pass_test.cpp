// The draw pass: the size test, the files it probes and appends to, the
// pitches, the column-major walk with its pump, nested passes, WM_QUIT and
// disagreement boxes, and a whole image against an exact model of the
// iteration; the walk on the pass thread alone and with pixels computed ahead
// on worker threads give the same files, boxes and pixels.
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "digit_alloc_faults.h"
#include "expected_logs.h"
#include "lab_constants.h"
#include "pass_workers.h"
#include "pixel_iteration.h"
#include "test_seam.h"
#include "same_text.h"
#include "truncated_reference.h"
#include "viewer_fixture.h"

namespace {

using DrawPassTest = ViewerTest;

// The pass thread alone, and pixels computed ahead by four workers.
const int kJobCounts[] = {1, 4};

// What a pass wrote with the first job count, against which every later job
// count's is checked: the workers change nothing of the log or the picture.
class SameForEveryJobCount {
 public:
  void check(int jobs, const std::string& log) {
    if (jobs == kJobCounts[0]) log_ = log;
    else EXPECT_TRUE(test_support::same_text(log_, log)) << "the logs differ";
  }
  void check(int jobs, const std::string& log, const std::vector<COLORREF>& pixels) {
    check(jobs, log);
    if (jobs == kJobCounts[0]) pixels_ = pixels;
    else EXPECT_TRUE(pixels == pixels_) << "the images differ";
  }

 private:
  std::string log_;
  std::vector<COLORREF> pixels_;
};

// Sends view a WM_PAINT in a death test's child, whose pass ends the process
// with status 0 once it meets the WM_QUIT queued for it.
void paint_to_the_end(CWnd* view) {
  EXPECT_EXIT(
      {
        QuietStdout quiet;
        view->SendMessage(WM_PAINT);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DrawPassTest, UnsupportedSizeShowsTwoBoxesAndChangesNothing) {
  CQuorvaneView* view = make_view(300, 250);
  paint(view);

  const auto texts = backend_.texts(view->m_hWnd);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "My Test");
  EXPECT_EQ(texts[0].x, 0);
  EXPECT_EQ(texts[0].y, 0);
  std::vector<std::string> boxes;
  for (const auto& box : backend_.message_boxes()) boxes.push_back(box.text);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Client region:origin:(0,0)w:300,h:250",
                                             "width and height not supported"}));
  EXPECT_FALSE(exists("log.txt"));
  EXPECT_EQ(backend_.surface(view->m_hWnd)->get(0, 0), RGB(255, 255, 255));
}

TEST_F(DrawPassTest, ArgumentsFileIsOnlyProbed) {
  struct Case {
    bool present;
    const char* draw_coordinates;
  };
  CQuorvaneView* view = make_view(400, 1);  // height not supported: a cheap pass
  for (const Case& c : {Case{false, "No input file yet\nNo input file yet\n"}, Case{true, ""}}) {
    SCOPED_TRACE(c.present ? "present" : "absent");
    std::filesystem::remove("draw_coordinates.txt");
    std::filesystem::remove("arguments.txt");
    if (c.present) std::ofstream("arguments.txt") << "12 34\n";
    paint(view);
    paint(view);
    EXPECT_EQ(read_file("draw_coordinates.txt"), c.draw_coordinates);
    if (c.present) {
      EXPECT_EQ(read_file("arguments.txt"), "12 34\n");
    }
  }
}

// Dispatches a paint of the view while the queue holds `pixels` thread
// messages and then WM_QUIT: the pass computes that many pixels, and the
// process ends at the next pumped one.
void paint_then_quit(CQuorvaneView* view, int pixels) {
  QuietStdout quiet;
  for (int n = 0; n < pixels; ++n) PostMessage(nullptr, WM_USER, 0, 0);
  PostQuitMessage(0);
  view->SendMessage(WM_PAINT);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every case with every job count.
template <typename Case, std::size_t N>
std::vector<std::pair<Case, int>> cases_by_jobs(const Case (&cases)[N]) {
  std::vector<std::pair<Case, int>> out;
  for (const Case& c : cases) {
    for (int jobs : kJobCounts) out.emplace_back(c, jobs);
  }
  return out;
}

std::vector<std::string> lines_starting(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    if (log.compare(at, prefix.size(), prefix) == 0) out.push_back(log.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// The pitch is the larger per-axis step: the vertical one at 500 x 250
// (0.016 against 0.009), the horizontal one at 400 x 400 (0.01125 against
// 0.01). Row 1 of the first column lies one pitch below the top, written with
// the digits each decimal type's arithmetic gives the pitch.
TEST_F(DrawPassTest, PassStartsWithThePitchesAndWalksDownTheFirstColumn) {
  struct Case {
    int w, h;
    const char* row_one;
    double machine_y;
  } cases[] = {
      {500, 250, "(i,j)(0 1)\n(x0I y0I) is (-2.25, 1.9840)\n(x0II y0II) is (-225, 19840)\n", 1.984},
      {400, 400, "(i,j)(0 1)\n(x0I y0I) is (-2.25, 1.988750)\n(x0II y0II) is (-225, 1988750)\n",
       1.98875},
  };
  for (const auto& [c, jobs] : cases_by_jobs(cases)) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", jobs " << jobs);
    set_jobs(jobs);
    std::filesystem::remove("draw_coordinates.txt");
    std::filesystem::remove("log.txt");
    if (frame_.m_hWnd) frame_.DestroyWindow();
    CQuorvaneView* view = make_view(c.w, c.h);
    EXPECT_EXIT(paint_then_quit(view, 2), ::testing::ExitedWithCode(0), "");
    if (rerun_for_a_death_test()) continue;

    EXPECT_EQ(read_file("draw_coordinates.txt"), "No input file yet\nClient region:origin:(0,0)w:" +
                                                     std::to_string(c.w) + ",h:" +
                                                     std::to_string(c.h) + "\n");
    const std::string log = read_file("log.txt");
    const std::string head = std::string("To calc delta...\nEnded calc delta\n") + kTopLeftLog;
    ASSERT_EQ(log.compare(0, head.size(), head), 0) << log.substr(0, 2000);
    EXPECT_EQ(log.compare(head.size(), std::strlen(c.row_one), c.row_one), 0)
        << log.substr(head.size(), 200);
    const auto machine = lines_starting(log, "[machine float(k = 0)]");
    ASSERT_EQ(machine.size(), 2u);
    const double imag = std::strtod(machine[1].c_str() + machine[1].find("imag:") + 5, nullptr);
    EXPECT_NEAR(imag, c.machine_y, 1e-12);
    EXPECT_EQ(lines_starting(log, "(i,j)").size(), 2u) << "WM_QUIT ends the pass at (0, 2)";
  }
}

TEST_F(DrawPassTest, ClosingTheMainWindowDuringAPassEndsTheProcessWithStatusZero) {
  CQuorvaneView* view = make_view(500, 250);
  for (int jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    set_jobs(jobs);
    std::filesystem::remove("log.txt");
    EXPECT_EXIT(
        {
          QuietStdout quiet;
          backend_.close_window(frame_.m_hWnd);
          view->SendMessage(WM_PAINT);
        },
        ::testing::ExitedWithCode(0), "");
    if (rerun_for_a_death_test()) continue;
    // The close came with the first pixel's pump, WM_QUIT with the second's.
    const std::string log = read_file("log.txt");
    EXPECT_EQ(lines_starting(log, "(i,j)"), (std::vector<std::string>{"(i,j)(0 0)"}));
    EXPECT_EQ(log, std::string("To calc delta...\nEnded calc delta\n") + kTopLeftLog);
  }
}

// A view that asks for a repaint as soon as its pass starts, and ends the
// process two pixels after the nested pass has finished.
// With a size, the view takes that client size when the nested pass starts,
// as a user dragging the window's edge during the pass would.
class RepaintingView : public CQuorvaneView {
 public:
  explicit RepaintingView(int resize_to = 0) : resize_to_(resize_to) {}
  void OnDraw(CDC* pDC) override {
    ++depth_;
    if (depth_ == 1) PostMessage(WM_PAINT);
    if (depth_ == 2 && resize_to_) ::SetWindowPos(m_hWnd, nullptr, 0, 0, resize_to_, resize_to_, 0);
    CQuorvaneView::OnDraw(pDC);
    if (depth_ == 2) {
      ::PostMessage(nullptr, WM_USER, 0, 0);
      PostQuitMessage(0);
    }
    --depth_;
  }

 private:
  int resize_to_;
  int depth_ = 0;
};

TEST_F(DrawPassTest, PaintDuringAPassRunsACompleteNestedPassThenTheOuterOneResumes) {
  ASSERT_TRUE(frame_.CreateEx(0, nullptr, "Quorvane", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, 0));
  auto* view = new RepaintingView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 200), &frame_, 0));
  SameForEveryJobCount same;
  for (int jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    set_jobs(jobs);
    std::filesystem::remove("log.txt");
    backend_.clear_queue();
    paint_to_the_end(view);
    if (rerun_for_a_death_test()) continue;

    const std::string log = read_file("log.txt");
    EXPECT_EQ(lines_starting(log, "To calc delta...").size(), 2u);
    const auto starts = lines_starting(log, "(i,j)");
    ASSERT_EQ(starts.size(), 200u * 200u + 2u);
    EXPECT_EQ(starts.front(), "(i,j)(0 0)");
    EXPECT_EQ(starts[200 * 200 - 1], "(i,j)(199 199)");
    EXPECT_EQ(starts[200 * 200], "(i,j)(0 0)") << "the outer pass goes on where it was";
    EXPECT_EQ(starts[200 * 200 + 1], "(i,j)(0 1)");
    // With its own running start values: column 0, rows 0 and 1 (pitch 0.02250).
    const auto points = lines_starting(log, "(x0I y0I) is ");
    ASSERT_EQ(points.size(), starts.size());
    EXPECT_EQ(points[200 * 200], "(x0I y0I) is (-2.25, 2.0)");
    EXPECT_EQ(points[200 * 200 + 1], "(x0I y0I) is (-2.25, 1.97750)");
    same.check(jobs, log);
  }
}

// The nested pass of a new size leaves its pitch behind (0.018 at 250 x 250
// instead of 0.0225 at 200 x 200); the outer pass goes on at its own size with
// it, whether its pixels were being computed ahead or not. A nested pass at a
// size it refuses (300 x 300) has no pitch to leave: the outer pass keeps its
// own.
TEST_F(DrawPassTest, SizeChangeDuringAPassLeavesTheNewPitchToTheRestOfIt) {
  struct Case {
    int resize_to;
    std::size_t nested_pixels;  // the resize asks for a repaint of its own
    std::size_t outer_pixels;   // down column 0, until the pump meets WM_QUIT
    const char* last_point;
  } cases[] = {
      {250, 2u * 250u * 250u, 2, "(x0I y0I) is (-2.25, 1.98200)"},
      {300, 0, 3, "(x0I y0I) is (-2.25, 1.95500)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resize_to);
    if (frame_.m_hWnd) frame_.DestroyWindow();
    ASSERT_TRUE(frame_.CreateEx(0, nullptr, "Quorvane", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, 0));
    auto* view = new RepaintingView(c.resize_to);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 200), &frame_, 0));
    SameForEveryJobCount same;
    for (int jobs : kJobCounts) {
      SCOPED_TRACE(jobs);
      set_jobs(jobs);
      std::filesystem::remove("log.txt");
      ::SetWindowPos(view->m_hWnd, nullptr, 0, 0, 200, 200, 0);
      backend_.clear_queue();
      paint_to_the_end(view);
      if (rerun_for_a_death_test()) continue;

      // The nested passes, then the outer pass's first pixels.
      const std::string log = read_file("log.txt");
      const auto starts = lines_starting(log, "(i,j)");
      ASSERT_EQ(starts.size(), c.nested_pixels + c.outer_pixels);
      EXPECT_EQ(starts[c.nested_pixels], "(i,j)(0 0)");
      EXPECT_EQ(starts.back(), "(i,j)(0 " + std::to_string(c.outer_pixels - 1) + ")");
      // The outer pass's last row lies that many pitches below the top.
      const auto points = lines_starting(log, "(x0I y0I) is ");
      ASSERT_EQ(points.size(), starts.size());
      EXPECT_EQ(points.back(), c.last_point);
      same.check(jobs, log);
    }
  }
}

// Makes the truncated type II real part of pixel (3, 17), round 0, one unit
// larger in its last digit, so that the pass shows two boxes there.
void perturb_one_pixel(int i, int j, int k, my_floatII& real_II_approx) {
  if (i == 3 && j == 17 && k == 0) {
    const std::size_t last = std::strlen(real_II_approx.digits) - 1;
    real_II_approx.digits[last] = static_cast<char>(real_II_approx.digits[last] + 1);
  }
}

TEST_F(DrawPassTest, DisagreementBoxesOfAPassComeAfterTheLinesBeforeThem) {
  viewer_test_seam::set_real_part_perturbation(&perturb_one_pixel);
  CQuorvaneView* view = make_view(200, 200);
  std::vector<std::string> tails;  // the end of log.txt as each box is shown
  backend_.set_box_handler([&](const platform::HeadlessBackend::RecordedBox&) {
    const std::string log = read_file("log.txt");
    tails.push_back(log.substr(log.size() > 80 ? log.size() - 80 : 0));
    return IDOK;
  });
  SameForEveryJobCount same;
  for (int jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    set_jobs(jobs);
    std::filesystem::remove("log.txt");
    tails.clear();
    backend_.clear_message_boxes();
    paint(view);

    std::vector<std::string> texts;
    for (const auto& box : backend_.message_boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"ERROR: (approx of) real_I and real_II NOT consistent!",
                                               "ERROR: (approx of) z2_I and z2_II NOT consistent!"}));
    ASSERT_EQ(tails.size(), 2u);
    EXPECT_TRUE(ends_with(tails[0], "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n"))
        << tails[0];
    EXPECT_TRUE(ends_with(tails[1], "---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n"))
        << tails[1];
    const std::string log = read_file("log.txt");
    same.check(jobs, log);
  }
  viewer_test_seam::set_real_part_perturbation(nullptr);
}

// Makes pixels (3, 17) and (10, 5) disagree in round 0, as above.
void perturb_two_pixels(int i, int j, int k, my_floatII& real_II_approx) {
  if (k == 0 && ((i == 3 && j == 17) || (i == 10 && j == 5))) {
    const std::size_t last = std::strlen(real_II_approx.digits) - 1;
    real_II_approx.digits[last] = static_cast<char>(real_II_approx.digits[last] + 1);
  }
}

// log.txt stops opening during the pass (it becomes a folder while the first
// box is shown): column 3 keeps what its opening decided, later columns skip
// their groups and consistency tests, so pixel (10, 5) shows no box, also
// when its pixel had been computed ahead with the log assumed writable.
TEST_F(DrawPassTest, LogThatStopsOpeningDuringAPassSkipsTheLaterChecks) {
  viewer_test_seam::set_real_part_perturbation(&perturb_two_pixels);
  CQuorvaneView* view = make_view(200, 200);
  backend_.set_box_handler([&](const platform::HeadlessBackend::RecordedBox&) {
    if (!std::filesystem::is_directory("log.txt")) {
      std::filesystem::rename("log.txt", "log_before.txt");
      std::filesystem::create_directory("log.txt");
    }
    return IDOK;
  });
  SameForEveryJobCount same;
  for (int jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    set_jobs(jobs);
    std::filesystem::remove_all("log.txt");
    std::filesystem::remove("log_before.txt");
    backend_.clear_message_boxes();
    paint(view);

    std::vector<std::string> texts;
    for (const auto& box : backend_.message_boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"ERROR: (approx of) real_I and real_II NOT consistent!",
                                               "ERROR: (approx of) z2_I and z2_II NOT consistent!"}));
    const std::string log = read_file("log_before.txt");
    EXPECT_TRUE(ends_with(log, "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n"));
    std::vector<COLORREF> pixels;
    const platform::Surface& image = *backend_.surface(view->m_hWnd);
    for (int i = 0; i < 200; ++i) {
      for (int j = 0; j < 200; ++j) pixels.push_back(image.get(i, j));
    }
    same.check(jobs, log, pixels);
  }
  viewer_test_seam::set_real_part_perturbation(nullptr);
  std::filesystem::remove_all("log.txt");
}

// Four workers are also run with a bound of one byte on what may wait, so
// that every column waits until the pass needs it.
TEST_F(DrawPassTest, WholePassMatchesAnExactModelOfTheTruncatedIteration) {
  CQuorvaneView* view = make_view(200, 200);
  SameForEveryJobCount same;
  struct Run {
    int jobs;
    std::size_t max_waiting_bytes;
  };
  for (const Run run : {Run{1, 0}, Run{4, 0}, Run{4, 1}}) {
    const int jobs = run.jobs;
    SCOPED_TRACE(testing::Message() << jobs << " jobs, bound " << run.max_waiting_bytes);
    set_jobs(jobs);
    viewer_test_seam::set_max_waiting_bytes(run.max_waiting_bytes);
    std::filesystem::remove("log.txt");
    paint(view);
    EXPECT_TRUE(backend_.message_boxes().empty()) << backend_.message_boxes()[0].text;
    ASSERT_TRUE(backend_.save_png(view->m_hWnd, "pass.png"));
    EXPECT_GT(std::filesystem::file_size("pass.png"), 0u);

    // A block across the edge of the set near -0.75 + 0.2i.
    const ModelDecimal pitch = model_pitch(200, 200);
    const platform::Surface& image = *backend_.surface(view->m_hWnd);
    std::vector<int> seen(11, 0);
    for (int i = 56; i < 72; ++i) {
      for (int j = 72; j < 88; ++j) {
        const int rounds = model_rounds(i, j, pitch);
        ++seen[rounds];
        const COLORREF expected = rounds < lab::rounds_per_point ? lab::round_colour(rounds) : RGB(0, 0, 0);
        ASSERT_EQ(image.get(i, j), expected) << "pixel (" << i << ", " << j << "), " << rounds << " rounds";
      }
    }
    int distinct = 0;
    for (int n : seen) distinct += n > 0;
    EXPECT_GE(distinct, 4) << "the block should cross several escape rounds";
    EXPECT_EQ(image.get(0, 0), 0x0087B8DEu);

    std::vector<COLORREF> pixels;
    for (int i = 0; i < 200; ++i) {
      for (int j = 0; j < 200; ++j) pixels.push_back(image.get(i, j));
    }
    const std::string log = read_file("log.txt");
    same.check(jobs, log, pixels);
  }
  viewer_test_seam::set_max_waiting_bytes(0);
}

// Workers short of memory: the worker that meets a failing digit-string
// allocation gives its column back to the pass thread and leaves the pool,
// the others go on; when every worker has left, the pass thread computes the
// rest alone. Either way the files and the image are the pass thread's alone.
std::atomic<int> g_fail_from{0}, g_fail_to{0}, g_failures_armed{0};

void fail_in_chosen_columns(int i, int j) {
  if (i >= g_fail_from.load() && i < g_fail_to.load() && j == 100) {
    // A round's value, whose loss changes the pixel (a start value of zero
    // left without digits would still read as zero).
    decimal_fault::fail_nth_allocation(30);
    ++g_failures_armed;
  }
}

TEST_F(DrawPassTest, WorkersShortOfMemoryHandTheirPixelsBackToThePassThread) {
  CQuorvaneView* view = make_view(200, 200);
  auto image = [&] {
    std::vector<COLORREF> pixels;
    const platform::Surface& surface = *backend_.surface(view->m_hWnd);
    for (int i = 0; i < 200; ++i) {
      for (int j = 0; j < 200; ++j) pixels.push_back(surface.get(i, j));
    }
    return pixels;
  };
  set_jobs(1);
  paint(view);
  const std::string alone_log = read_file("log.txt");
  const std::vector<COLORREF> alone_image = image();

  struct Case {
    const char* name;
    int from, to;  // the columns whose pixel at row 100 fails on a worker
  };
  const Case cases[] = {{"one worker leaves", 50, 51}, {"every worker leaves", 20, 200}};
  viewer_test_seam::set_worker_pixel_hook(&fail_in_chosen_columns);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_fail_from = c.from;
    g_fail_to = c.to;
    g_failures_armed = 0;
    set_jobs(4);
    std::filesystem::remove("log.txt");
    paint(view);
    EXPECT_GE(g_failures_armed.load(), 1) << "no worker met a failing allocation";
    EXPECT_TRUE(backend_.message_boxes().empty());
    EXPECT_TRUE(read_file("log.txt") == alone_log) << "the logs differ";
    EXPECT_TRUE(image() == alone_image) << "the images differ";
    EXPECT_EQ(pass_workers_testing::pool_threads(), 0) << "the pool outlived its pass";
  }
  viewer_test_seam::set_worker_pixel_hook(nullptr);
}

}  // namespace
