#include "draw_pass.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "column_log.h"
#include "decimal_output.h"
#include "digit_alloc.h"
#include "file_report.h"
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
    PassWorkers::stop_all();
    // Every pass's lines go out before the status is decided.
    write_out_every_pass_log();
    finish_stdout();
    ExitProcess(any_output_failed() ? kExitOutputFailed : 0);
  }
  DispatchMessage(&msg);
  return true;
}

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

// The walk's state: its pitches, and the workers of the current plan, if any,
// which were given those pitches. The walks under way form a chain, innermost
// first (passes run inside one another on the one window thread, when a
// message that the pump or a box dispatches paints again); a walk that ends
// hands its pitches to the one it ran inside.
class ColumnWalk {
 public:
  ColumnWalk(HDC hdc, int w, int h, std::unique_ptr<PassPitches> pitches, const my_floatI& two_I,
             const my_floatI& escape_bound_I, const my_floatII& two_II,
             const my_floatII& escape_bound_II)
      : hdc_(hdc), w_(w), h_(h), pitches_(std::move(pitches)), two_I_(two_I),
        escape_bound_I_(escape_bound_I), two_II_(two_II), escape_bound_II_(escape_bound_II),
        jobs_(pass_jobs()), enclosing_(innermost_) {
    innermost_ = this;
  }
  ColumnWalk(const ColumnWalk&) = delete;
  ColumnWalk& operator=(const ColumnWalk&) = delete;
  ~ColumnWalk() {
    innermost_ = enclosing_;
    if (enclosing_) enclosing_->take_pitches(*pitches_);
  }

  const PassPitches& pitches() const { return *pitches_; }

  // Starts workers on columns first_column onwards, when more than one job is
  // asked for and there is more than one column left. Without the memory for
  // a plan, the pass thread computes alone.
  void plan_from(int first_column, const my_floatI& x0I, const my_floatII& x0II) {
    if (jobs_ <= 1 || w_ - first_column < 2) return;
    const PassPitches& p = *pitches_;
    try {
      workers_ = std::make_unique<PassWorkers>(
          make_pass_plan(first_column, w_, h_, p.delta, log_.available(), x0I, x0II, p.delta_I,
                         p.delta_II, two_I_, escape_bound_I_, two_II_, escape_bound_II_),
          jobs_, decimal_trace_on());
    } catch (const std::bad_alloc&) {
      jobs_ = 1;
    }
  }
  bool planned() {
    drop_outdated_workers();
    return workers_ != nullptr;
  }

  ColumnLog& log() { return log_; }

  // Pixel (i, j): taken from the workers when their record holds, else
  // computed here; then painted.
  void pixel(int i, int j, const my_floatI& x0I, const my_floatI& y0I, const my_floatII& x0II,
             const my_floatII& y0II) {
    drop_outdated_workers();
    int rounds = 0;
    const PixelRecord* r = workers_ ? workers_->take(i, j) : nullptr;
    if (r && r->log_available == log_.available()) {
      rounds = r->rounds;
      replay(*r, log_);
    } else {
      const PassPitches& p = *pitches_;
      const double x0 = static_cast<double>(i) * p.delta + lab::x_min.value;
      const double y0 = lab::y_max.value - static_cast<double>(j) * p.delta;
      PixelOutput out(log_);
      rounds = compute_pixel(PixelInput{i, j, x0, y0, x0I, y0I, x0II, y0II, p.delta_I, p.delta_II,
                                        two_I_, escape_bound_I_, two_II_, escape_bound_II_},
                             out);
    }
    SetPixel(hdc_, i, j, pixel_colour(rounds));
  }

 private:
  // What a walk run inside this one hands back when it ends: from then on this
  // walk goes on with those pitches (the pixel under way too, which refers to
  // this walk's), and its workers, given the old ones, are dropped before its
  // next pixel (not at once: the record being replayed while the inner pass
  // ran is theirs).
  void take_pitches(const PassPitches& pitches) {
    *pitches_ = pitches;
    workers_outdated_ = true;
  }
  void drop_outdated_workers() {
    if (!workers_outdated_) return;
    workers_.reset();
    workers_outdated_ = false;
  }

  static ColumnWalk* innermost_;

  HDC hdc_;
  int w_, h_;
  std::unique_ptr<PassPitches> pitches_;
  const my_floatI& two_I_;
  const my_floatI& escape_bound_I_;
  const my_floatII& two_II_;
  const my_floatII& escape_bound_II_;
  int jobs_;
  ColumnWalk* enclosing_;
  ColumnLog log_;
  std::unique_ptr<PassWorkers> workers_;
  bool workers_outdated_ = false;
};

ColumnWalk* ColumnWalk::innermost_ = nullptr;

// Memory the pass thread itself cannot have ends the program, once the
// column's lines so far and standard output's bytes are out: a pass cannot
// go on without it, nor leave the view half drawn as if it were whole.
[[noreturn]] void end_for_want_of_memory(int column) {
  PassWorkers::stop_all();  // ExitProcess writes out every pass's lines
  std::fprintf(stderr, "Quorvane: out of memory in column %d\n", column);
  ExitProcess(kExitOutOfMemory);
}

}  // namespace

void walk_columns(HDC hdc, int w, int h, std::unique_ptr<PassPitches> pitches, my_floatI& x0I,
                  my_floatI& y0I, my_floatII& x0II, my_floatII& y0II, const my_floatI& two_I,
                  const my_floatI& escape_bound_I, const my_floatII& two_II,
                  const my_floatII& escape_bound_II) {
  ColumnWalk walk(hdc, w, h, std::move(pitches), two_I, escape_bound_I, two_II, escape_bound_II);
  int i = 0;
  try {
    for (; i < w; ++i) {
      walk.log().begin_column();
      if (!walk.planned()) walk.plan_from(i, x0I, x0II);
      y0I = y_max_I;
      y0II = y_max_II;
      for (int j = 0; j < h; ++j) {
        pump_one_message();
        walk.pixel(i, j, x0I, y0I, x0II, y0II);
        y0I = y0I - walk.pitches().delta_I;
        y0II = y0II - walk.pitches().delta_II;
      }
      x0I = x0I + walk.pitches().delta_I;
      x0II = x0II + walk.pitches().delta_II;
    }
  } catch (const std::bad_alloc&) {
    end_for_want_of_memory(i);
  }
  walk.log().write_out();
}
