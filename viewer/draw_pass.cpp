#include "draw_pass.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "column_log.h"
#include "decimal_output.h"
#include "digit_alloc.h"
#include "framework.h"
#include "lab_constants.h"
#include "pass_workers.h"
#include "pixel_iteration.h"
#include "stdout_writer.h"
#include "viewer_constants.h"

namespace {

// Handles at most one waiting message; returns whether one was dispatched.
// A nested pass that the message runs writes out the column's lines before
// its own (ColumnLog). WM_QUIT (the main window was closed) ends the process
// here, after the workers of every pass under way have stopped: the
// framework's shutdown cannot run from inside a pass.
bool pump_one_message() {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  TranslateMessage(&msg);
  if (msg.message == WM_QUIT) {
    PassWorkers::stop_all();  // ExitProcess writes out every pass's lines
    ExitProcess(0);
  }
  DispatchMessage(&msg);
  return true;
}

// The program-wide pitches as the workers were given them; a nested pass of
// another size changes them, and the rest of the pass goes on with the new ones.
struct Pitches {
  double machine;
  bool minus_I, minus_II;
  int point_II;
  std::string digits_I, digits_II;

  static Pitches now() {
    return Pitches{::delta, delta_I.minus, delta_II.minus, delta_II.point_pos_r,
                   digits_or_empty(delta_I.digits), digits_or_empty(delta_II.digits)};
  }
  bool operator==(const Pitches& o) const {
    return machine == o.machine && minus_I == o.minus_I && minus_II == o.minus_II &&
           point_II == o.point_II && digits_I == o.digits_I && digits_II == o.digits_II;
  }
};

// Writes a record computed ahead as the pixel would have written it: groups
// to the column's log, standard output's bytes in as few writes as the boxes
// allow, boxes once the lines before them are out.
void replay(const PixelRecord& r, ColumnLog& log) {
  std::size_t at = 0;
  std::size_t trace_at = 0;
  for (const PixelRecord::Event& e : r.events) {
    const char* text = r.text.data() + at;
    const std::size_t size = e.end - at;
    if (e.kind == PixelRecord::Kind::log) {
      log.append(text, size);
    } else {
      write_trace_bytes(r.trace, trace_at, e.trace_end);
      trace_at = e.trace_end;
      log.write_out();
      AfxMessageBox(std::string(text, size).c_str(), MB_OK);
    }
    at = e.end;
  }
  write_trace_bytes(r.trace, trace_at, r.trace.size());
}

bool has_box(const PixelRecord& r) {
  for (const PixelRecord::Event& e : r.events) {
    if (e.kind == PixelRecord::Kind::box) return true;
  }
  return false;
}

// The walk's state: the workers of the current plan, if any, and the pitches
// they were given.
class ColumnWalk {
 public:
  ColumnWalk(HDC hdc, int w, int h, const my_floatI& two_I, const my_floatI& four_I,
             const my_floatII& two_II, const my_floatII& four_II)
      : hdc_(hdc), w_(w), h_(h), two_I_(two_I), four_I_(four_I), two_II_(two_II),
        four_II_(four_II), jobs_(pass_jobs()) {}

  // Starts workers on columns first_column onwards, when more than one job is
  // asked for and there is more than one column left. Without the memory for
  // a plan, the pass thread computes alone.
  void plan_from(int first_column, const my_floatI& x0I, const my_floatII& x0II) {
    if (jobs_ <= 1 || w_ - first_column < 2) return;
    pitches_ = Pitches::now();
    try {
      workers_ = std::make_unique<PassWorkers>(
          make_pass_plan(first_column, w_, h_, delta, log_.available(), x0I, x0II, delta_I,
                         delta_II, two_I_, four_I_, two_II_, four_II_),
          jobs_, decimal_trace_on());
    } catch (const std::bad_alloc&) {
      jobs_ = 1;
    }
  }
  bool planned() const { return workers_ != nullptr; }

  ColumnLog& log() { return log_; }

  // Drops the workers when a nested pass has changed the pitches.
  void check_pitches() {
    if (workers_ && !(Pitches::now() == pitches_)) workers_.reset();
  }

  // Pixel (i, j): taken from the workers when their record holds, else
  // computed here; then painted.
  void pixel(int i, int j, const my_floatI& x0I, const my_floatI& y0I, const my_floatII& x0II,
             const my_floatII& y0II) {
    int rounds = 0;
    const PixelRecord* r = workers_ ? workers_->take(i, j) : nullptr;
    if (r && r->log_available == log_.available()) {
      rounds = r->rounds;
      replay(*r, log_);
      if (has_box(*r)) check_pitches();
    } else {
      const double x0 = static_cast<double>(i) * delta + lab::x_min.value;
      const double y0 = lab::y_max.value - static_cast<double>(j) * delta;
      PixelOutput out(log_);
      rounds = compute_pixel(PixelInput{i, j, x0, y0, x0I, y0I, x0II, y0II, delta_I, delta_II,
                                        two_I_, four_I_, two_II_, four_II_},
                             out);
      check_pitches();
    }
    SetPixel(hdc_, i, j, pixel_colour(rounds));
  }

 private:
  HDC hdc_;
  int w_, h_;
  const my_floatI& two_I_;
  const my_floatI& four_I_;
  const my_floatII& two_II_;
  const my_floatII& four_II_;
  int jobs_;
  ColumnLog log_;
  Pitches pitches_{};
  std::unique_ptr<PassWorkers> workers_;
};

// Memory the pass thread itself cannot have ends the program, once the
// column's lines so far and standard output's bytes are out: a pass cannot
// go on without it, nor leave the view half drawn as if it were whole.
[[noreturn]] void end_for_want_of_memory(int column) {
  PassWorkers::stop_all();  // ExitProcess writes out every pass's lines
  std::fprintf(stderr, "Quorvane: out of memory in column %d\n", column);
  ExitProcess(kExitOutOfMemory);
}

}  // namespace

void walk_columns(HDC hdc, int w, int h, my_floatI& x0I, my_floatI& y0I, my_floatII& x0II,
                  my_floatII& y0II, const my_floatI& two_I, const my_floatI& four_I,
                  const my_floatII& two_II, const my_floatII& four_II) {
  ColumnWalk walk(hdc, w, h, two_I, four_I, two_II, four_II);
  int i = 0;
  try {
    for (; i < w; ++i) {
      walk.log().begin_column();
      if (!walk.planned()) walk.plan_from(i, x0I, x0II);
      y0I = y_max_I;
      y0II = y_max_II;
      for (int j = 0; j < h; ++j) {
        if (pump_one_message()) walk.check_pitches();
        walk.pixel(i, j, x0I, y0I, x0II, y0II);
        y0I = y0I - delta_I;
        y0II = y0II - delta_II;
      }
      x0I = x0I + delta_I;
      x0II = x0II + delta_II;
    }
  } catch (const std::bad_alloc&) {
    end_for_want_of_memory(i);
  }
  walk.log().write_out();
}
