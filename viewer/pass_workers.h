#pragma once
// Pixels of a pass computed ahead on worker threads. The pass thread hands
// over a plan (the start values of the columns still to come, the pitches,
// whether log.txt opened) and then takes the pixels' records strictly in
// column order; the workers compute the records of later pixels meanwhile.
// A bounded number of work units (columns, or single pixels while the trace
// is on) and of bytes waits at any time.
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
  my_floatI pitch_I, two_I, four_I;
  my_floatII pitch_II, two_II, four_II;
};

// Builds a plan by the same additions and subtractions as the pass makes,
// without writing any trace line (the values exist only for the workers).
std::unique_ptr<PassPlan> make_pass_plan(int first_column, int w, int h, double pitch,
                                         bool log_available, const my_floatI& x0I,
                                         const my_floatII& x0II, const my_floatI& pitch_I,
                                         const my_floatII& pitch_II, const my_floatI& two_I,
                                         const my_floatI& four_I, const my_floatII& two_II,
                                         const my_floatII& four_II);

// Worker threads the environment asks for: QUORVANE_JOBS, else one per
// processor this process may run on. A value that is not a whole number from 1
// to 1024 is said on standard error (once) and the default taken.
int pass_jobs();

namespace pass_workers_testing {
// Bytes of waiting records beyond which no further unit starts (0: the
// program's 256 MiB), for the passes started from now on.
void set_max_waiting_bytes(std::size_t bytes);
}  // namespace pass_workers_testing

class PassWorkers {
 public:
  // Starts jobs threads on plan. Each record carries its pixel's error lines
  // and, while the trace is on (trace), its trace lines; trace also makes the
  // units single pixels, as a pixel's trace can be large.
  PassWorkers(std::unique_ptr<PassPlan> plan, int jobs, bool trace);
  // Stops the threads, waits for them and frees the plan (without a trace line).
  ~PassWorkers();
  PassWorkers(const PassWorkers&) = delete;
  PassWorkers& operator=(const PassWorkers&) = delete;

  // The record of pixel (i, j), waiting for it when needed. Pixels are taken
  // in column order; taking one releases every earlier unit. The reference
  // holds until the next call.
  const PixelRecord& take(int i, int j);
  const PassPlan& plan() const { return *plan_; }

  // Stops and waits for the threads of every pass still running (nested
  // passes included), before the process ends from inside a pass.
  static void stop_all();

 private:
  struct Unit {
    std::vector<PixelRecord> pixels;
    std::size_t bytes = 0;
    bool done = false;
  };

  void work();
  void stop();
  // Claims the next unit to compute; false when there is none or on stop.
  bool claim(int& unit);
  void compute(int unit, TraceChunkWriter& writer);
  void release_before(int unit);
  Unit& slot(int unit) { return slots_[static_cast<std::size_t>(unit) % slots_.size()]; }

  std::unique_ptr<PassPlan> plan_;
  bool trace_;
  int rows_per_unit_;
  int units_per_column_;
  int units_total_;
  std::size_t max_bytes_;
  std::vector<Unit> slots_;

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable unit_done_;
  int next_claim_ = 0;
  int consumed_ = 0;
  int awaited_ = -1;  // the unit the pass waits for, or -1
  std::size_t bytes_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};
