#include "pass_workers.h"

#ifndef _WIN32
#include <malloc.h>
#endif

#include <algorithm>
#include <new>
#include <string>
#include <system_error>

#include "decimal_output.h"
#include "digit_alloc.h"
#include "host_resources.h"
#include "jobs_rule.h"
#include "lab_constants.h"
#include "pixel_iteration.h"
#include "test_seam.h"
#include "viewer_constants.h"

namespace {

// Bytes of waiting records beyond which no further unit is started (the one
// the pass waits for always is).
constexpr std::size_t kMaxWaitingBytes = std::size_t{256} << 20;
// Units waiting at most per worker: whole columns without the trace, single
// pixels with it.
constexpr int kColumnsPerWorker = 4;
constexpr int kPixelsPerWorker = 64;
// A released record keeps its storage for the next unit up to this size.
constexpr std::size_t kKeptCapacity = std::size_t{256} << 10;
// Address space a worker takes under a limit on it: its stack, the heap the C
// library gives each thread, and its records. Under such a limit only as many
// threads start as leave the pass thread one worker's room.
constexpr long long kBytesPerWorker = 96LL << 20;

// A sink that forgets what it is given, in an area of its own: values freed
// in a destructor trace lines there without allocating.
class DiscardedTrace : public TraceSink {
 private:
  char* more(std::size_t n) override {
    if (n > sizeof area_) throw std::bad_alloc();
    at_ = area_;
    end_ = area_ + sizeof area_;
    return at_;
  }
  char area_[4096];
};

// Runs f with this thread's trace and error lines dropped.
template <typename F>
void without_trace(F&& f) {
  DiscardedTrace discarded;
  TraceSink* previous = decimal_capture(&discarded);
  try {
    f();
  } catch (...) {
    decimal_capture(previous);
    throw;
  }
  decimal_capture(previous);
}

// The address space left under a limit on it, or -1 without one.
long long address_space_left() {
  const long long limit = lab::address_space_limit();
  return limit < 0 ? -1 : limit - lab::address_space_used();
}

// The threads to start for jobs workers, within an address-space limit.
int threads_within_address_space(int jobs) {
  const long long left = address_space_left();
  if (left < 0) return jobs;
  const long long fit = left / kBytesPerWorker - 1;  // the pass thread's room first
  return fit < jobs ? static_cast<int>(std::max(fit, 0LL)) : jobs;
}

// Waiting records may take a quarter of what an address-space limit leaves.
std::size_t waiting_bytes_bound() {
  const std::size_t asked = viewer_test_seam::max_waiting_bytes();
  std::size_t bound = asked ? asked : kMaxWaitingBytes;
  const long long left = address_space_left();
  if (left >= 0) bound = std::min(bound, static_cast<std::size_t>(std::max(left / 4, 1LL)));
  return bound;
}

}  // namespace

std::unique_ptr<PassPlan> make_pass_plan(int first_column, int w, int h, double pitch,
                                         bool log_available, const my_floatI& x0I,
                                         const my_floatII& x0II, const my_floatI& pitch_I,
                                         const my_floatII& pitch_II, const my_floatI& two_I,
                                         const my_floatI& escape_bound_I, const my_floatII& two_II,
                                         const my_floatII& escape_bound_II) {
  const long failures_before = digit_allocations_failed();
  auto plan = std::make_unique<PassPlan>();
  without_trace([&] {
    PassPlan& p = *plan;
    p.first_column = first_column;
    p.w = w;
    p.h = h;
    p.delta = pitch;
    p.log_available = log_available;
    p.pitch_I = pitch_I;
    p.pitch_II = pitch_II;
    p.two_I = two_I;
    p.escape_bound_I = escape_bound_I;
    p.two_II = two_II;
    p.escape_bound_II = escape_bound_II;
    p.x_I.reserve(static_cast<std::size_t>(w - first_column));
    p.x_II.reserve(static_cast<std::size_t>(w - first_column));
    p.x_I.push_back(x0I);
    p.x_II.push_back(x0II);
    for (int i = first_column + 1; i < w; ++i) {
      p.x_I.push_back(p.x_I.back() + pitch_I);
      p.x_II.push_back(p.x_II.back() + pitch_II);
    }
    p.y_I.reserve(static_cast<std::size_t>(h));
    p.y_II.reserve(static_cast<std::size_t>(h));
    p.y_I.push_back(y_max_I);
    p.y_II.push_back(y_max_II);
    for (int j = 1; j < h; ++j) {
      p.y_I.push_back(p.y_I.back() - pitch_I);
      p.y_II.push_back(p.y_II.back() - pitch_II);
    }
  });
  // A value left without its digits would give the workers other results.
  if (digit_allocations_failed() != failures_before) {
    without_trace([&] { plan.reset(); });
    throw std::bad_alloc();
  }
  return plan;
}

int pass_jobs() { return lab::jobs_from_environment("Quorvane", "QUORVANE_JOBS"); }

// The threads every pass under way shares, and the passes, innermost last.
// One lock guards both and the passes' units.
struct WorkerPool {
  std::mutex mutex;
  std::condition_variable work_ready;  // a unit may be claimed, or stop
  std::condition_variable changed;     // a unit is done or given back, a worker left
  std::vector<std::thread> threads;
  int live = 0;  // threads that have not left for want of memory
  bool stopping = false;
  std::vector<PassWorkers*> passes;

  static WorkerPool& get() {
    static WorkerPool* pool = new WorkerPool;  // never destroyed: no thread outlives a pass
    return *pool;
  }

  PassWorkers* innermost() const { return passes.empty() ? nullptr : passes.back(); }

  // Starts up to jobs threads; those that cannot be had are done without.
  void start(int jobs) {
    stopping = false;
    const int wanted = threads_within_address_space(jobs);
    for (int n = 0; n < wanted; ++n) {
      try {
        threads.reserve(static_cast<std::size_t>(n) + 1);
        threads.emplace_back([this] { work(); });
        ++live;
      } catch (const std::exception&) {
        break;
      }
    }
  }

  // Stops the threads and waits for them; called without the lock.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    work_ready.notify_all();
    for (std::thread& t : threads) {
      if (t.joinable()) t.join();
    }
    std::lock_guard<std::mutex> lock(mutex);
    threads.clear();
    live = 0;
  }

  // A thread's life: units of the innermost pass, as long as it has memory.
  void work() {
    TraceChunkWriter writer;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      PassWorkers* pass = nullptr;
      work_ready.wait(lock, [&] {
        pass = innermost();
        return stopping || (pass && pass->claimable());
      });
      if (stopping) break;
      const int unit = pass->claim();
      lock.unlock();
      const PassWorkers::Outcome outcome = pass->compute(unit, writer);
      lock.lock();
      pass->finish(unit, outcome);
      if (outcome == PassWorkers::Outcome::short_of_memory) {
        --live;
        break;
      }
    }
    lock.unlock();
    changed.notify_all();
  }
};

PassWorkers::PassWorkers(std::unique_ptr<PassPlan> plan, int jobs, bool trace)
    : plan_(std::move(plan)), trace_(trace) {
  const PassPlan& p = *plan_;
  rows_per_unit_ = trace_ ? 1 : (p.h > 0 ? p.h : 1);
  units_per_column_ = (p.h + rows_per_unit_ - 1) / rows_per_unit_;
  units_total_ = (p.w - p.first_column) * units_per_column_;
  max_bytes_ = waiting_bytes_bound();
  WorkerPool& pool = WorkerPool::get();
  std::unique_lock<std::mutex> lock(pool.mutex);
  const int threads = pool.passes.empty() ? threads_within_address_space(jobs) : pool.live;
  const int per_worker = trace_ ? kPixelsPerWorker : kColumnsPerWorker;
  {
    // The slots are this pass's own memory: without them, nothing has changed.
    lock.unlock();
    slots_.resize(static_cast<std::size_t>(std::max(threads, 1) * per_worker + 1));
    for (Unit& u : slots_) u.pixels.resize(static_cast<std::size_t>(rows_per_unit_));
    lock.lock();
  }
  pool.passes.reserve(pool.passes.size() + 1);
  if (PassWorkers* outer = pool.innermost()) {
    outer->interrupt(lock);
  } else {
    pool.start(jobs);
  }
  pool.passes.push_back(this);
  lock.unlock();
  pool.work_ready.notify_all();
}

PassWorkers::~PassWorkers() {
  WorkerPool& pool = WorkerPool::get();
  std::unique_lock<std::mutex> lock(pool.mutex);
  // The innermost pass ends first; a pass ended in the middle of others (by
  // ExitProcess's stop) is only taken off.
  if (pool.innermost() == this) {
    interrupt(lock);
    pool.passes.pop_back();
  } else {
    pool.passes.erase(std::find(pool.passes.begin(), pool.passes.end(), this));
  }
  const bool last = pool.passes.empty();
  lock.unlock();
  if (last) {
    pool.stop();
    // What the passes freed goes back to the system: their threads' heaps and
    // the slots of nested passes would otherwise stay resident, pages freed
    // in the middle of heaps that the C library only trims at their ends.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  } else {
    pool.work_ready.notify_all();
  }
  without_trace([this] { plan_.reset(); });
}

void PassWorkers::interrupt(std::unique_lock<std::mutex>& lock) {
  WorkerPool& pool = WorkerPool::get();
  interrupted_.store(true);
  pool.changed.wait(lock, [this] { return busy_ == 0; });
  interrupted_.store(false);
  // The unit being taken stays (its records are in use); the later ones are
  // computed again when the pass resumes.
  for (int k = consumed_ + 1; k < next_claim_; ++k) {
    Unit& u = slot(k);
    bytes_ -= u.bytes;
    u.bytes = 0;
    for (PixelRecord& r : u.pixels) r.release();
    u.state = State::idle;
  }
  next_claim_ = std::min(next_claim_, consumed_ + 1);
  if (next_claim_ == consumed_ + 1 && slot(consumed_).state == State::idle) next_claim_ = consumed_;
}

namespace pass_workers_testing {
int pool_threads() {
  WorkerPool& pool = WorkerPool::get();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return static_cast<int>(pool.threads.size());
}
}  // namespace pass_workers_testing

void PassWorkers::stop_all() {
  WorkerPool& pool = WorkerPool::get();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.threads.empty()) return;
  }
  pool.stop();
}

// A unit may start while it lies within the ring of slots and the waiting
// bytes are under their bound, or when the pass needs it next.
bool PassWorkers::claimable() const {
  if (next_claim_ >= units_total_ || interrupted_.load()) return false;
  const bool in_ring = next_claim_ < consumed_ + static_cast<int>(slots_.size());
  return in_ring && (bytes_ < max_bytes_ || next_claim_ == consumed_);
}

int PassWorkers::claim() {
  const int unit = next_claim_++;
  slot(unit).state = State::claimed;
  ++busy_;
  return unit;
}

// The unit's records, as the pass thread would write them. A worker that
// finds no memory for them (an exception, a digit string or a trace chunk
// that could not be had) gives the unit back.
PassWorkers::Outcome PassWorkers::compute(int unit, TraceChunkWriter& writer) {
  const PassPlan& p = *plan_;
  Unit& u = slot(unit);
  const int column = unit / units_per_column_;
  const int i = p.first_column + column;
  const int first_row = (unit % units_per_column_) * rows_per_unit_;
  const long failures_before = digit_allocations_failed();
  u.bytes = 0;
  for (int k = 0; k < rows_per_unit_; ++k) {
    PixelRecord& r = u.pixels[static_cast<std::size_t>(k)];
    r.clear();
    const int j = first_row + k;
    if (j >= p.h) continue;
    if (interrupted_.load(std::memory_order_relaxed)) return Outcome::abandoned;
    r.log_available = p.log_available;
    // Error lines are captured too, so that they keep their place.
    r.trace.begin(writer);
    TraceSink* previous = decimal_capture(&r.trace);
    try {
      if (viewer_test_seam::WorkerPixelHook hook = viewer_test_seam::worker_pixel_hook()) hook(i, j);
      PixelOutput out(r, p.log_available);
      const double x0 = static_cast<double>(i) * p.delta + lab::x_min.value;
      const double y0 = lab::y_max.value - static_cast<double>(j) * p.delta;
      const std::size_t col = static_cast<std::size_t>(column);
      const std::size_t row = static_cast<std::size_t>(j);
      r.rounds = compute_pixel(PixelInput{i, j, x0, y0, p.x_I[col], p.y_I[row], p.x_II[col],
                                          p.y_II[row], p.pitch_I, p.pitch_II, p.two_I,
                                          p.escape_bound_I, p.two_II, p.escape_bound_II},
                               out);
    } catch (const std::bad_alloc&) {
      decimal_capture(previous);
      r.trace.finish();
      return Outcome::short_of_memory;
    }
    decimal_capture(previous);
    r.trace.finish();
    if (r.trace.failed() || digit_allocations_failed() != failures_before) {
      return Outcome::short_of_memory;
    }
    u.bytes += r.bytes();
  }
  return Outcome::done;
}

void PassWorkers::finish(int unit, Outcome outcome) {
  WorkerPool& pool = WorkerPool::get();
  Unit& u = slot(unit);
  --busy_;
  switch (outcome) {
    case Outcome::done:
      u.state = State::done;
      bytes_ += u.bytes;
      break;
    case Outcome::abandoned:
      u.state = State::idle;
      break;
    case Outcome::short_of_memory:
      u.state = State::given_back;
      u.bytes = 0;
      break;
  }
  // The pass waits for this unit, or for its workers to leave it.
  if (unit == awaited_ || interrupted_.load() || outcome != Outcome::done) pool.changed.notify_all();
}

// Releasing one unit lets one more start; releasing several, or bytes while
// they were over their bound, may let every waiting worker start. Called
// without the lock: the units taken are the pass thread's until consumed_
// passes them.
void PassWorkers::release_before(int unit) {
  if (unit <= consumed_) return;
  const int released = unit - consumed_;
  for (int k = consumed_; k < unit; ++k) {
    for (PixelRecord& r : slot(k).pixels) {
      r.clear();
      if (r.text.capacity() > kKeptCapacity) std::string().swap(r.text);
    }
  }
  WorkerPool& pool = WorkerPool::get();
  bool was_over = false;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    was_over = bytes_ >= max_bytes_;
    for (; consumed_ < unit; ++consumed_) {
      Unit& u = slot(consumed_);
      bytes_ -= u.bytes;
      u.bytes = 0;
      u.state = State::idle;
    }
  }
  if (released == 1 && !was_over) {
    pool.work_ready.notify_one();
  } else {
    pool.work_ready.notify_all();
  }
}

const PixelRecord* PassWorkers::take(int i, int j) {
  const int unit = (i - plan_->first_column) * units_per_column_ + j / rows_per_unit_;
  release_before(unit);
  Unit& u = slot(unit);
  WorkerPool& pool = WorkerPool::get();
  std::unique_lock<std::mutex> lock(pool.mutex);
  awaited_ = unit;
  // An idle unit waits only while some worker may still claim it.
  pool.changed.wait(lock, [&] {
    return u.state == State::done || u.state == State::given_back ||
           (u.state == State::idle && pool.live == 0);
  });
  awaited_ = -1;
  if (u.state != State::done) return nullptr;
  return &u.pixels[static_cast<std::size_t>(j % rows_per_unit_)];
}
