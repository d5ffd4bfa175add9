#include "parallel_walk.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "output.h"

namespace {

// Columns computed ahead of the writer: twice the workers, so that a slow
// column does not hold up the others for long, but never more than this many
// (the densest columns hold some 15 MB of output each), whatever the number
// of workers.
constexpr int max_window = 48;

// One column's place in the window: its output and how it ended.
struct column_slot {
  output_capture output;
  int code = 0;
  bool ready = false;
};

// What the writer and the workers share. Columns first..end are handed out in
// increasing order; column c lives in slot c % slots.size() until written.
class column_queue {
 public:
  column_queue(int first, int end, int window) : next_(first), written_(first), end_(end) {
    slots_.resize(static_cast<std::size_t>(window));
  }

  // The next column for a worker, waiting while the window is full; -1 when
  // there is none left or the walk has stopped.
  int take() {
    std::unique_lock<std::mutex> lock(mutex_);
    space_.wait(lock, [&] { return stop_ || next_ >= end_ || next_ < written_ + window(); });
    if (stop_ || next_ >= end_) return -1;
    return next_++;
  }

  output_capture& output_of(int column) { return slot(column).output; }

  // A worker has finished column (with code).
  void finish(int column, int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    slot(column).code = code;
    slot(column).ready = true;
    done_.notify_all();
  }

  // Waits for column (the next to write) and returns its slot.
  column_slot& wait_for(int column) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return slot(column).ready; });
    return slot(column);
  }

  // The column has been written: its slot is emptied for a later one.
  void written(int column) {
    std::lock_guard<std::mutex> lock(mutex_);
    slot(column) = column_slot();
    written_ = column + 1;
    space_.notify_all();
  }

  // Ends the walk: no more columns are handed out, columns under way stop.
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    cancel.store(true);
    space_.notify_all();
  }

  std::atomic<bool> cancel{false};

 private:
  int window() const { return static_cast<int>(slots_.size()); }
  column_slot& slot(int column) { return slots_[static_cast<std::size_t>(column) % slots_.size()]; }

  std::mutex mutex_;
  std::condition_variable space_, done_;
  std::vector<column_slot> slots_;
  int next_, written_, end_;
  bool stop_ = false;
};

// How a column learns whether its log groups open.
enum class log_mode { open, closed, probe_each_column };

// A worker's life: its own extensions, started with the output thrown away,
// then the columns it is given, each computed into its slot.
void work(const walk_config& config, const extensions_factory& make_extensions,
          column_queue& queue, log_mode log) {
  std::unique_ptr<walk_extensions> ext = make_extensions();
  output_capture discarded;
  output_capture_begin(&discarded);
  double delta = 0.0;
  walk_start(config, *ext, &delta);
  output_capture_begin(nullptr);
  int position = 0;  // the column this worker's extensions stand at
  for (int column = queue.take(); column >= 0; column = queue.take()) {
    output_capture_begin(&discarded);
    for (; position < column; ++position) ext->skip_column(config.height);
    output_capture_begin(nullptr);
    discarded = output_capture();
    output_capture& out = queue.output_of(column);
    out.log_available = log == log_mode::probe_each_column ? log_file_available()
                                                           : log == log_mode::open;
    output_capture_begin(&out);
    int code = walk_column(config, column, delta, *ext, &queue.cancel);
    output_capture_begin(nullptr);
    position = column + 1;
    queue.finish(column, code);
    if (code != 0) break;  // the extensions ended the program: nothing more to compute
  }
}

// Starts up to jobs workers; returns those that run.
std::vector<std::thread> start_workers(int jobs, const walk_config& config,
                                       const extensions_factory& make_extensions,
                                       column_queue& queue, log_mode log) {
  std::vector<std::thread> workers;
  for (int w = 0; w < jobs; ++w) {
    try {
      workers.emplace_back(work, std::cref(config), std::cref(make_extensions), std::ref(queue), log);
    } catch (const std::system_error&) {
      break;  // fewer workers than asked for; the walk still completes
    }
  }
  return workers;
}

}  // namespace

int run_walk_parallel(const walk_config& config, walk_extensions& ext,
                      const extensions_factory& make_extensions, int jobs) {
  double delta = 0.0;
  if (int code = walk_start(config, ext, &delta)) return code;
  const int end = walk_end_column(config);
  const int first = config.first_column < 0 ? 0 : config.first_column;
  if (first >= end) return walk_end(config, ext);

  if (jobs < 1) jobs = 1;
  column_queue queue(first, end, 2 * jobs < max_window ? 2 * jobs : max_window);
  // A capturing caller decides whether the log opens; otherwise each column
  // finds out when it starts.
  const log_mode log = !output_capturing()     ? log_mode::probe_each_column
                       : log_file_available() ? log_mode::open
                                              : log_mode::closed;
  std::vector<std::thread> workers = start_workers(jobs, config, make_extensions, queue, log);
  if (workers.empty()) {
    for (int i = 0; i < end; ++i) {
      if (int code = walk_column(config, i, delta, ext)) return code;
    }
    return walk_end(config, ext);
  }
  int code = 0;
  for (int column = first; column < end && code == 0; ++column) {
    column_slot& slot = queue.wait_for(column);
    output_emit(slot.output);
    code = slot.code;
    if (code != 0) queue.stop();
    queue.written(column);
  }
  for (std::thread& worker : workers) worker.join();
  if (code != 0) return code;
  return walk_end(config, ext);
}
