#pragma once
// Pixels of a pass computed ahead on worker threads. The pass thread hands
// over a plan (the start values of the columns still to come, the pitches,
// whether log.txt opened) and then takes the pixels' records strictly in
// column order; the workers compute the records of later pixels meanwhile.
// A bounded number of work units (columns, or single pixels while the trace
// is on) and of bytes waits at any time.
//
// Every pass under way shares one pool of threads: the innermost pass has it,
// and a pass that another one interrupted (a nested pass) drops what it had
// computed ahead and resumes with the pool when the other has ended. The pool
// starts with the outermost pass and ends with it. A thread that cannot be
// started, or a worker short of memory, costs workers, never output: the pass
// thread computes whatever no worker has.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "my_floatI.h"
#include "my_floatII.h"
#include "pixel_record.h"

// What the workers compute from: columns first_column to w - 1 of a w x h pass.
struct PassPlan {
  int first_column = 0;
  int w = 0;
  int h = 0;
  double delta = 0.0;
  bool log_available = false;
  std::vector<my_floatI> x_I;    // start value of each column from first_column
  std::vector<my_floatII> x_II;
  std::vector<my_floatI> y_I;    // start value of each row
  std::vector<my_floatII> y_II;
  my_floatI pitch_I, two_I, escape_bound_I;
  my_floatII pitch_II, two_II, escape_bound_II;
};

// Builds a plan by the same additions and subtractions as the pass makes,
// without writing any trace line (the values exist only for the workers).
std::unique_ptr<PassPlan> make_pass_plan(int first_column, int w, int h, double pitch,
                                         bool log_available, const my_floatI& x0I,
                                         const my_floatII& x0II, const my_floatI& pitch_I,
                                         const my_floatII& pitch_II, const my_floatI& two_I,
                                         const my_floatI& escape_bound_I, const my_floatII& two_II,
                                         const my_floatII& escape_bound_II);

// Worker threads QUORVANE_JOBS asks for, by the laboratory's jobs rule
// (lab/jobs_rule.h).
int pass_jobs();

namespace pass_workers_testing {
// The pool's threads now (0 between passes).
int pool_threads();
}  // namespace pass_workers_testing

class PassWorkers {
 public:
  // Puts the pool to work on plan (starting up to jobs threads when no pass
  // has it yet), interrupting the pass that had it. Each record carries its
  // pixel's error lines and, while the trace is on (trace), its trace lines;
  // trace also makes the units single pixels, as a pixel's trace can be
  // large. Throws std::bad_alloc, with nothing started, when its own memory
  // cannot be had.
  PassWorkers(std::unique_ptr<PassPlan> plan, int jobs, bool trace);
  // Gives the pool back to the interrupted pass (or stops it, after the
  // outermost pass) and frees the plan (without a trace line).
  ~PassWorkers();
  PassWorkers(const PassWorkers&) = delete;
  PassWorkers& operator=(const PassWorkers&) = delete;

  // The record of pixel (i, j), waiting for it when a worker computes it;
  // null when the pass thread is to compute the pixel itself (no worker is
  // left to, or the one that tried found no memory). Pixels are taken in
  // column order; taking one releases every earlier unit. The record holds
  // until the next call.
  const PixelRecord* take(int i, int j);
  const PassPlan& plan() const { return *plan_; }

  // Stops and waits for the pool's threads, before the process ends from
  // inside a pass.
  static void stop_all();

 private:
  friend struct WorkerPool;
  enum class State : unsigned char { idle, claimed, done, given_back };
  enum class Outcome { done, abandoned, short_of_memory };
  struct Unit {
    std::vector<PixelRecord> pixels;
    std::size_t bytes = 0;
    State state = State::idle;
  };

  // The rest is called with the pool's lock held, except compute.
  bool claimable() const;
  int claim();
  Outcome compute(int unit, TraceChunkWriter& writer);
  void finish(int unit, Outcome outcome);
  // Lets the workers leave this pass and drops the units computed ahead but
  // the one being taken.
  void interrupt(std::unique_lock<std::mutex>& lock);
  void release_before(int unit);
  Unit& slot(int unit) { return slots_[static_cast<std::size_t>(unit) % slots_.size()]; }

  std::unique_ptr<PassPlan> plan_;
  bool trace_;
  int rows_per_unit_;
  int units_per_column_;
  int units_total_;
  std::size_t max_bytes_;
  std::vector<Unit> slots_;

  int next_claim_ = 0;
  int consumed_ = 0;
  int awaited_ = -1;  // the unit the pass waits for, or -1
  int busy_ = 0;      // workers computing a unit of this pass
  std::size_t bytes_ = 0;
  std::atomic<bool> interrupted_{false};
};
