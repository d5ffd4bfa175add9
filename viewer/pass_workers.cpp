#include "pass_workers.h"

#ifndef _WIN32
#include <sched.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "decimal_output.h"
#include "pixel_iteration.h"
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

std::atomic<std::size_t> g_max_waiting_bytes{0};

// Runs f with this thread's trace and error lines dropped.
template <typename F>
void without_trace(F&& f) {
  TraceBuffer discarded;
  TraceSink* previous = decimal_capture(&discarded);
  f();
  decimal_capture(previous);
}

// The workers of the passes under way, innermost last; only the pass thread
// touches the list.
std::vector<PassWorkers*>& running_workers() {
  static std::vector<PassWorkers*> list;
  return list;
}

int processors_available() {
#ifndef _WIN32
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace

std::unique_ptr<PassPlan> make_pass_plan(int first_column, int w, int h, double pitch,
                                         bool log_available, const my_floatI& x0I,
                                         const my_floatII& x0II, const my_floatI& pitch_I,
                                         const my_floatII& pitch_II, const my_floatI& two_I,
                                         const my_floatI& four_I, const my_floatII& two_II,
                                         const my_floatII& four_II) {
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
    p.four_I = four_I;
    p.two_II = two_II;
    p.four_II = four_II;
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
  return plan;
}

int pass_jobs() {
  const int fallback = processors_available();
  const char* text = std::getenv("QUORVANE_JOBS");
  if (!text || !*text) return fallback;
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (errno == 0 && *end == '\0' && n >= 1 && n <= 1024) return static_cast<int>(n);
  static bool said = false;
  if (!said) {
    said = true;
    std::fprintf(stderr,
                 "Quorvane: QUORVANE_JOBS=\"%s\" is not a whole number from 1 to 1024; using %d\n",
                 text, fallback);
  }
  return fallback;
}

PassWorkers::PassWorkers(std::unique_ptr<PassPlan> plan, int jobs, bool trace)
    : plan_(std::move(plan)), trace_(trace) {
  const PassPlan& p = *plan_;
  rows_per_unit_ = trace_ ? 1 : (p.h > 0 ? p.h : 1);
  units_per_column_ = (p.h + rows_per_unit_ - 1) / rows_per_unit_;
  units_total_ = (p.w - p.first_column) * units_per_column_;
  const std::size_t bound = g_max_waiting_bytes.load();
  max_bytes_ = bound ? bound : kMaxWaitingBytes;
  const int per_worker = trace_ ? kPixelsPerWorker : kColumnsPerWorker;
  slots_.resize(static_cast<std::size_t>(jobs * per_worker + 1));
  for (Unit& u : slots_) u.pixels.resize(static_cast<std::size_t>(rows_per_unit_));
  threads_.reserve(static_cast<std::size_t>(jobs));
  for (int n = 0; n < jobs; ++n) threads_.emplace_back([this] { work(); });
  running_workers().push_back(this);
}

PassWorkers::~PassWorkers() {
  stop();
  std::vector<PassWorkers*>& list = running_workers();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == this) {
      list.erase(it);
      break;
    }
  }
  without_trace([this] { plan_.reset(); });
}

void PassWorkers::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  work_ready_.notify_all();
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
}

namespace pass_workers_testing {
void set_max_waiting_bytes(std::size_t bytes) { g_max_waiting_bytes.store(bytes); }
}  // namespace pass_workers_testing

void PassWorkers::stop_all() {
  for (PassWorkers* w : running_workers()) w->stop();
}

void PassWorkers::work() {
  TraceChunkWriter writer;
  int unit = 0;
  while (claim(unit)) {
    compute(unit, writer);
    bool awaited = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Unit& u = slot(unit);
      u.done = true;
      bytes_ += u.bytes;
      awaited = unit == awaited_;
    }
    // Only the unit the pass waits for wakes it.
    if (awaited) unit_done_.notify_one();
  }
}

// A unit may start while it lies within the ring of slots and the waiting
// bytes are under their bound, or when the pass needs it next.
bool PassWorkers::claim(int& unit) {
  std::unique_lock<std::mutex> lock(mutex_);
  work_ready_.wait(lock, [this] {
    if (stop_.load() || next_claim_ >= units_total_) return true;
    const bool in_ring = next_claim_ < consumed_ + static_cast<int>(slots_.size());
    return in_ring && (bytes_ < max_bytes_ || next_claim_ == consumed_);
  });
  if (stop_.load() || next_claim_ >= units_total_) return false;
  unit = next_claim_++;
  return true;
}

void PassWorkers::compute(int unit, TraceChunkWriter& writer) {
  const PassPlan& p = *plan_;
  Unit& u = slot(unit);
  const int column = unit / units_per_column_;
  const int i = p.first_column + column;
  const int first_row = (unit % units_per_column_) * rows_per_unit_;
  u.bytes = 0;
  for (int k = 0; k < rows_per_unit_; ++k) {
    PixelRecord& r = u.pixels[static_cast<std::size_t>(k)];
    r.clear();
    const int j = first_row + k;
    if (j >= p.h || stop_.load(std::memory_order_relaxed)) continue;
    r.log_available = p.log_available;
    // Error lines are captured too, so that they keep their place.
    r.trace.begin(writer);
    TraceSink* previous = decimal_capture(&r.trace);
    PixelOutput out(r, p.log_available);
    const double x0 = static_cast<double>(i) * p.delta + x_min;
    const double y0 = y_max - static_cast<double>(j) * p.delta;
    const std::size_t col = static_cast<std::size_t>(column);
    const std::size_t row = static_cast<std::size_t>(j);
    r.rounds = compute_pixel(PixelInput{i, j, x0, y0, p.x_I[col], p.y_I[row], p.x_II[col],
                                        p.y_II[row], p.pitch_I, p.pitch_II, p.two_I, p.four_I,
                                        p.two_II, p.four_II},
                             out);
    decimal_capture(previous);
    r.trace.finish();
    u.bytes += r.bytes();
  }
}

// Releasing one unit lets one more start; releasing several, or bytes while
// they were over their bound, may let every waiting worker start.
void PassWorkers::release_before(int unit) {
  if (unit <= consumed_) return;
  const int released = unit - consumed_;
  // The units taken are the pass thread's until consumed_ passes them: their
  // chunks go back before the lock is taken.
  for (int k = consumed_; k < unit; ++k) {
    for (PixelRecord& r : slot(k).pixels) r.trace.clear();
  }
  bool was_over = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    was_over = bytes_ >= max_bytes_;
    for (; consumed_ < unit; ++consumed_) {
      Unit& u = slot(consumed_);
      bytes_ -= u.bytes;
      u.bytes = 0;
      for (PixelRecord& r : u.pixels) {
        if (r.text.capacity() > kKeptCapacity) std::string().swap(r.text);
      }
      u.done = false;
    }
  }
  if (released == 1 && !was_over) {
    work_ready_.notify_one();
  } else {
    work_ready_.notify_all();
  }
}

const PixelRecord& PassWorkers::take(int i, int j) {
  const int unit = (i - plan_->first_column) * units_per_column_ + j / rows_per_unit_;
  release_before(unit);
  Unit& u = slot(unit);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    awaited_ = unit;
    unit_done_.wait(lock, [&u] { return u.done; });
    awaited_ = -1;
  }
  return u.pixels[static_cast<std::size_t>(j % rows_per_unit_)];
}
