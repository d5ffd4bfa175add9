#include "parallel_walk.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "console.h"
#include "host_resources.h"
#include "output.h"

namespace {

// The columns computed ahead of the writer: two for each worker, so that a
// slow column does not hold up the others for long (one without workers).
constexpr int window_for(int workers) { return workers > 0 ? 2 * workers : 1; }

// What a column comes to for the writer: written and the walk goes on;
// written and the walk ends with exit_code (a decimal round ended the
// program); written and the process ends with exit_code at once (the decimal
// library ended the program inside the column); nothing of it written, for
// want of memory on the writer; or stopped before a point by the walk's end
// (never written).
enum class column_fate { go_on, walk_ends, process_ends, short_of_memory, cancelled };
struct column_result {
  column_fate fate = column_fate::go_on;
  int exit_code = 0;  // with walk_ends and process_ends
};

// How long the writer waits for a column before it looks for a stop signal.
constexpr std::chrono::milliseconds signal_poll{20};

// One column's output. Its log.txt is opened only when the column is written,
// so that columns ahead of the writer hold no descriptor; the column was
// computed with its log groups counted as opened or not (output.log_available)
// as the writer last found log.txt, and is computed again by the writer when
// the opening at its writing finds otherwise.
struct column_slot {
  output_capture output;
  column_result result;
  bool ready = false;
  bool given_back = false;  // its worker could not compute it
};

// The sizes of the last column this thread computed: the next one's texts get
// room after them at once (neighbouring columns differ by less than that),
// sparing the copies of texts that grow by doubling.
thread_local std::size_t last_out_size = 0, last_log_size = 0;

// Starts a column's output, with its log groups counted as opened or not. The
// log's room is twice the last column's: a denser column then still fits, and
// one that outgrows it is copied once, not at every doubling from a smaller
// guess; room never filled costs address space only. Room that cannot be had
// is left to grow as the text does. The log's room is asked onto huge pages: a
// column's megabytes of lines then fill a few pages, each zeroed at its first
// touch, instead of hundreds of small ones with a page fault each (a hint only).
void begin_column(column_slot& slot, bool log_available) {
  slot.output.log_available = log_available;
  try {
    slot.output.out.reserve(last_out_size + last_out_size / 4);
    slot.output.log.reserve(2 * last_log_size);
  } catch (const std::bad_alloc&) {
    return;
  }
  lab::prefer_huge_pages(slot.output.log.data(), slot.output.log.capacity());
}

// Whether a column's results may not be those of an unhindered run because
// memory ran short while it was computed.
bool hit_memory_limit(const column_slot& slot) {
  const bool reference_short = slot.result.fate == column_fate::walk_ends &&
                               slot.result.exit_code == exit_out_of_memory;
  return reference_short || slot.output.library_out_of_memory;
}

// What the writer and the workers share. Columns first..end are handed out in
// increasing order, at most window of them ahead of the writer; column c
// lives in slot c % window until written.
class column_queue {
 public:
  column_queue(int first, int end, int window, bool in_capture, bool log_opens)
      : nested(in_capture), log_opened(log_opens), next_(first), written_(first), end_(end) {
    slots_.resize(static_cast<std::size_t>(window));
  }

  // The next column for a worker, waiting while the window is full; -1 when
  // there is none left or the walk has stopped.
  int take() {
    std::unique_lock<std::mutex> lock(mutex_);
    space_.wait(lock, [&] {
      return stop_ || next_ >= end_ || next_ < written_ + static_cast<int>(slots_.size());
    });
    if (stop_ || next_ >= end_) return -1;
    return next_++;
  }

  column_slot& slot_of(int column) { return slot(column); }

  void worker_started() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++live_workers_;
  }

  // A worker has finished column.
  void finish(int column, column_result result) {
    std::lock_guard<std::mutex> lock(mutex_);
    column_slot& s = slot(column);
    s.result = result;
    s.ready = true;
    done_.notify_all();
  }

  // A worker could not compute column (memory ran short) and stops: the
  // column's partial output is dropped and the writer computes it.
  void give_back(int column) {
    std::lock_guard<std::mutex> lock(mutex_);
    slot(column) = column_slot();
    slot(column).given_back = true;
    done_.notify_all();
  }

  // A worker stops (it holds no column).
  void worker_left() {
    std::lock_guard<std::mutex> lock(mutex_);
    --live_workers_;
    done_.notify_all();
  }

  enum class wait_result { ready, writers_own, stop_signal };

  // Waits until column (the next to write) is ready, or is the writer's to
  // compute: given back, or not handed out with no worker left to take it.
  // Gives up when a stop signal arrives.
  wait_result wait_for(int column) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      column_slot& s = slot(column);
      if (s.ready) return wait_result::ready;
      if (s.given_back) return wait_result::writers_own;
      if (live_workers_ == 0 && next_ <= column) {
        next_ = column + 1;
        return wait_result::writers_own;
      }
      if (stop_requested()) return wait_result::stop_signal;
      done_.wait_for(lock, signal_poll);
    }
  }

  // The column has been written: its slot is emptied for a later one. Its
  // texts are let go after the lock, so that workers are not kept waiting
  // for it meanwhile.
  void written(int column) {
    column_slot done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(done, slot(column));
      written_ = column + 1;
      space_.notify_all();
    }
  }

  // Ends the walk: no more columns are handed out, columns under way stop.
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    cancel.store(true);
    space_.notify_all();
  }

  std::atomic<bool> cancel{false};
  // Whether the walk runs inside a capture, which then decides whether log
  // groups open (log_opened stays as it began).
  const bool nested;
  // Whether log.txt opened the last time the writer opened it; a column
  // begun now counts its log groups as opened or not by it.
  std::atomic<bool> log_opened;

 private:
  column_slot& slot(int column) { return slots_[static_cast<std::size_t>(column) % slots_.size()]; }

  std::mutex mutex_;
  std::condition_variable space_, done_;
  std::vector<column_slot> slots_;  // one per column of the window
  int next_, written_, end_;
  int live_workers_ = 0;
  bool stop_ = false;
};

// Whether this thread is computing a column: the decimal library's end of the
// program then ends the column instead (walk_end_program).
thread_local bool in_column = false;

// Carries the library's end of the program out of the column it happened in.
struct program_ended_in_column {
  int status;
};

// Computes column into slot on this thread with ext standing at the column.
// Returns what the column comes to, short of memory aside.
column_result compute_column(const walk_plan& plan, int column, double delta,
                             walk_extensions& ext, column_slot& slot,
                             const std::atomic<bool>* cancel) {
  output_capture* outer = output_capture_active();
  output_capture_begin(&slot.output);
  in_column = true;
  column_result result;
  try {
    const column_outcome outcome = walk_column(plan, column, delta, ext, cancel);
    if (outcome.end == column_end::cancelled) result = {column_fate::cancelled, 0};
    if (outcome.end == column_end::program_ends)
      result = {column_fate::walk_ends, outcome.exit_code};
  } catch (const program_ended_in_column& end) {
    result = {column_fate::process_ends, end.status};
  } catch (...) {
    output_capture_begin(outer);
    in_column = false;
    throw;
  }
  output_capture_begin(outer);
  in_column = false;
  last_out_size = slot.output.out.size();
  last_log_size = slot.output.log.size();
  return result;
}

// Moves ext on from column *position to column, through skipped columns,
// with whatever they would write thrown away.
void catch_up(const walk_plan& plan, walk_extensions& ext, int* position, int column) {
  output_capture discarded;
  output_capture* outer = output_capture_active();
  output_capture_begin(&discarded);
  try {
    for (; *position < column; ++*position) ext.skip_column(plan.height);
  } catch (...) {
    output_capture_begin(outer);
    throw;
  }
  output_capture_begin(outer);
}

// A worker's columns, computed into their slots with its own extensions; it
// stops when memory runs short, handing back the column it was computing.
void compute_columns(const walk_plan& plan, walk_extensions& ext, double delta,
                     column_queue& queue) {
  int position = 0;  // the column this worker's extensions stand at
  for (int column = queue.take(); column >= 0; column = queue.take()) {
    column_slot& slot = queue.slot_of(column);
    try {
      catch_up(plan, ext, &position, column);
      begin_column(slot, queue.log_opened.load());
      const column_result result = compute_column(plan, column, delta, ext, slot, &queue.cancel);
      position = column + 1;
      // A column that ends the process is written whatever memory it found.
      if (result.fate != column_fate::process_ends && hit_memory_limit(slot)) {
        queue.give_back(column);
        return;
      }
      queue.finish(column, result);
      if (result.fate != column_fate::go_on) return;  // nothing more to compute
    } catch (const std::bad_alloc&) {
      queue.give_back(column);
      return;
    }
  }
}

// Fresh extensions standing at column 0 after a start-up whose output is
// thrown away, with the start-up's step in *delta when given; null when memory
// cannot be had for them.
std::unique_ptr<walk_extensions> fresh_extensions(const walk_plan& plan,
                                                  const extensions_factory& make_extensions,
                                                  double* delta = nullptr) {
  output_capture* outer = output_capture_active();
  try {
    std::unique_ptr<walk_extensions> fresh = make_extensions();
    output_capture discarded;
    output_capture_begin(&discarded);
    double step = 0.0;
    walk_start(plan, *fresh, &step);
    output_capture_begin(outer);
    if (delta) *delta = step;
    return fresh;
  } catch (const std::bad_alloc&) {
    output_capture_begin(outer);
    return nullptr;
  }
}

// A worker's life: its own extensions, started with the output thrown away,
// then its columns. Memory that cannot be had ends the worker, not the walk.
void work(const walk_plan& plan, const extensions_factory& make_extensions,
          column_queue& queue) {
  try {
    double delta = 0.0;
    std::unique_ptr<walk_extensions> ext = fresh_extensions(plan, make_extensions, &delta);
    if (ext) compute_columns(plan, *ext, delta, queue);
  } catch (const std::bad_alloc&) {
    output_capture_begin(nullptr);
  }
  queue.worker_left();
}

// Starts up to plan.workers workers; returns those that run. They never take a
// stop signal, which is the writer's to take.
std::vector<std::thread> start_workers(const walk_plan& plan,
                                       const extensions_factory& make_extensions,
                                       column_queue& queue) {
  const stop_signals_held_back for_the_workers;
  std::vector<std::thread> workers;
  for (int w = 0; w < plan.workers; ++w) {
    try {
      workers.reserve(static_cast<std::size_t>(w) + 1);
      queue.worker_started();
      workers.emplace_back(work, std::cref(plan), std::cref(make_extensions), std::ref(queue));
    } catch (const std::exception&) {
      queue.worker_left();
      break;  // fewer workers than asked for; the walk still completes
    }
  }
  return workers;
}

// Says that the walk ends for want of memory; returns its exit code.
int out_of_memory_at(int column) {
  char line[64];
  std::snprintf(line, sizeof line, "Pellinor: out of memory in column %d\n", column);
  try {
    out_stderr(line);
  } catch (const std::bad_alloc&) {
    std::fputs(line, stderr);
  }
  return exit_out_of_memory;
}

// The writer's own extensions, for the columns it computes itself.
struct own_walk {
  walk_extensions* ext;
  double delta;
  int position;
  // Whether a column computed while the decimal library or a reference check
  // found no memory counts as short of memory (the program's walk, which can
  // make fresh extensions), rather than being written as it came out.
  bool memory_checked;
};

// Opens log.txt for the column about to be written, unless the walk runs
// inside a capture; tells the queue what it found. Returns whether the
// column's log groups count as opened.
bool open_column_log(column_log& log, column_queue& queue) {
  if (queue.nested) return queue.log_opened.load();
  log.open();
  queue.log_opened.store(log.is_open());
  return log.is_open();
}

// Computes column on the writer and writes it; returns what it came to. log
// is log.txt as opened for the column (opened here when it has not been
// tried). A stop signal during it ends the process with nothing of the column
// written; memory that cannot be had answers short_of_memory, nothing written.
column_result write_own_column(const walk_plan& plan, int column, own_walk& own,
                               column_queue& queue, column_log& log) {
  const bool log_available = log.was_tried() ? log.is_open() : open_column_log(log, queue);
  column_slot slot;
  try {
    catch_up(plan, *own.ext, &own.position, column);
    begin_column(slot, log_available);
    slot.result = compute_column(plan, column, own.delta, *own.ext, slot, stop_flag());
    own.position = column + 1;
  } catch (const std::bad_alloc&) {
    return {column_fate::short_of_memory, 0};
  }
  if (slot.result.fate == column_fate::cancelled) end_as_signalled();
  // A column that ends the process is written whatever memory it found.
  if (slot.result.fate != column_fate::process_ends && own.memory_checked &&
      hit_memory_limit(slot))
    return {column_fate::short_of_memory, 0};
  output_emit(slot.output, &log);
  return slot.result;
}

// Writes column, computed by a worker or by the writer; returns what it came
// to. A worker's column computed with its log groups counted otherwise than
// the opening of log.txt for its writing finds is computed again by the
// writer.
column_result write_column(const walk_plan& plan, int column, own_walk& own,
                           column_queue& queue) {
  column_log log;
  switch (queue.wait_for(column)) {
    case column_queue::wait_result::stop_signal:
      end_as_signalled();
    case column_queue::wait_result::writers_own:
      return write_own_column(plan, column, own, queue, log);
    case column_queue::wait_result::ready:
      break;
  }
  column_slot& slot = queue.slot_of(column);
  if (open_column_log(log, queue) != slot.output.log_available)
    return write_own_column(plan, column, own, queue, log);
  output_emit(slot.output, &log);
  return slot.result;
}

// Writes columns from *column on, in order, until end or a column after which
// the walk does not go on, whose result it returns; *column is left at that
// column. After a column that ends the process, the process ends here.
column_result write_columns(const walk_plan& plan, int* column, int end, own_walk& own,
                            column_queue& queue) {
  for (; *column < end; ++*column) {
    if (stop_requested()) end_as_signalled();
    const column_result result = write_column(plan, *column, own, queue);
    if (result.fate == column_fate::process_ends) {
      // Everything up to the end is written; workers still computing are
      // left to the process's end.
      std::fflush(stdout);
      std::_Exit(result.exit_code);
    }
    if (result.fate != column_fate::go_on) {
      queue.stop();
      return result;
    }
    queue.written(*column);
  }
  return {};
}

// The exit code of a walk whose columns came to result, 0 when it goes on to
// its end; a column short of memory here is one the writer alone cannot hold.
int exit_code_after(const column_result& result, int column) {
  if (result.fate == column_fate::short_of_memory) return out_of_memory_at(column);
  return result.fate == column_fate::walk_ends ? result.exit_code : 0;
}

// The rest of the walk on this thread alone, from column on, after memory ran
// short on the writer while workers held some, with fresh extensions (the
// writer's own may have been left halfway by the failure). A column that
// still does not fit ends the walk. Returns the walk's exit code, 0 when it
// goes on to its end.
int write_alone(const walk_plan& plan, int column, int end,
                const extensions_factory& make_extensions, double delta, bool nested,
                bool log_opened) {
  std::unique_ptr<walk_extensions> fresh = fresh_extensions(plan, make_extensions);
  if (!fresh) return out_of_memory_at(column);
  own_walk own{fresh.get(), delta, 0, true};
  column_queue queue(column, end, 1, nested, log_opened);
  const column_result result = write_columns(plan, &column, end, own, queue);
  return exit_code_after(result, column);
}

// The walk after its start-up: the plan's columns written in order by this
// thread, computed by its workers (without make_extensions, all on this thread).
int walk_columns(const walk_plan& plan, walk_extensions& ext, double delta,
                 const extensions_factory& make_extensions) {
  const int first = plan.first_column, end = plan.end_column;
  if (first >= end) return walk_end(plan, ext);
  const bool nested = output_capturing();
  const int window = window_for(make_extensions ? plan.workers : 0);
  int column = first;
  column_result result;
  bool had_workers = false;
  bool log_opened = log_file_available();
  {
    column_queue queue(first, end, window, nested, log_opened);
    std::vector<std::thread> workers;
    if (make_extensions) workers = start_workers(plan, make_extensions, queue);
    had_workers = !workers.empty();
    own_walk own{&ext, delta, 0, static_cast<bool>(make_extensions)};
    result = write_columns(plan, &column, end, own, queue);
    queue.stop();
    for (std::thread& worker : workers) worker.join();
    log_opened = queue.log_opened.load();
  }
  // Memory ran short on the writer: with the workers' memory let go, the walk
  // goes on sequentially; without workers there is none to let go.
  const int code =
      result.fate == column_fate::short_of_memory && had_workers
          ? write_alone(plan, column, end, make_extensions, delta, nested, log_opened)
          : exit_code_after(result, column);
  if (code != 0) return code;
  return walk_end(plan, ext);
}

int walk(const walk_plan& plan, walk_extensions& ext, const extensions_factory& make_extensions) {
  double delta = 0.0;
  try {
    if (int code = walk_start(plan, ext, &delta)) return code;
  } catch (const std::bad_alloc&) {
    return out_of_memory_at(plan.first_column);
  }
  return walk_columns(plan, ext, delta, make_extensions);
}

}  // namespace

void walk_end_program(int status) {
  if (in_column) throw program_ended_in_column{status};
  std::fflush(stdout);
  std::exit(status);
}

int run_walk(const walk_plan& plan, walk_extensions& ext) { return walk(plan, ext, nullptr); }

int run_walk_parallel(const walk_plan& plan, walk_extensions& ext,
                      const extensions_factory& make_extensions) {
  return walk(plan, ext, make_extensions);
}
