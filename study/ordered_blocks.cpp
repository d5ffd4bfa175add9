/*
 * Workers take block numbers from a shared counter, compute the blocks outside the lock and park
 * them in a map, from which the calling thread removes them in ascending order for the consumer.
 * One mutex guards the counter, the map and the changes to the consumed count; `ready` announces a
 * finished block and `room` a wider window. A stop, an incomplete block or a refusal by the
 * consumer ends the loop early, and the threads are joined before the count is returned.
 */
#include "ordered_blocks.h"

#include <flint/flint.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Block b, or an incomplete block with `failure` set when memory ran out.
rows_block compute_block(const study_parameters& p, long long b, const std::atomic<bool>& stop, std::string& failure) {
  int column = 0, row_begin = 0, row_end = 0;
  block_rows(p, b, column, row_begin, row_end);
  try {
    return compute_rows(p, column, row_begin, row_end, &stop);
  } catch (const std::bad_alloc&) {
    failure = "out of memory in column " + std::to_string(column);
    return rows_block{};
  }
}

}  // namespace

long long compute_blocks_in_order(const study_parameters& p, int jobs, std::atomic<bool>& stop,
                                  const std::function<bool(long long, rows_block&)>& consume, std::string& failure,
                                  long long first, long long end) {
  const long long total = end < 0 ? block_count(p) : end;
  long long consumed = first;
  if (jobs <= 1) {
    for (; consumed < total && !stop.load(); ++consumed) {
      rows_block block = compute_block(p, consumed, stop, failure);
      if (!block.complete || !consume(consumed, block)) break;
    }
    return consumed - first;
  }
  std::mutex m;
  std::condition_variable ready, room;
  std::map<long long, rows_block> done;
  long long next_to_take = first;
  const long long window = 2LL * jobs;
  bool quit = false;
  auto worker = [&] {
    for (;;) {
      long long b;
      {
        std::unique_lock<std::mutex> lock(m);
        // With 4 jobs the window is 8: while block 10 is the next to consume, blocks up to 17 may
        // be taken.
        room.wait(lock, [&] { return quit || stop.load() || next_to_take >= total || next_to_take < consumed + window; });
        if (quit || stop.load() || next_to_take >= total) break;
        b = next_to_take++;
      }
      std::string why;
      rows_block block = compute_block(p, b, stop, why);
      std::lock_guard<std::mutex> lock(m);
      if (!why.empty()) {
        if (failure.empty()) failure = why;
        stop.store(true);
      }
      done.emplace(b, std::move(block));
      ready.notify_all();
    }
    // FLINT keeps caches per thread, so each worker frees its own before it ends.
    flint_cleanup();
  };
  std::vector<std::thread> threads;
  for (int n = 0; n < jobs; ++n) {
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // fewer threads: the same blocks, later
    }
  }
  if (threads.empty()) return compute_blocks_in_order(p, 1, stop, consume, failure, first, end);
  while (consumed < total) {
    rows_block block;
    {
      // The lock covers only the wait and the removal, so workers can store blocks while the
      // consumer runs.
      std::unique_lock<std::mutex> lock(m);
      // Wakes now and then to see a stop signal that no worker reports.
      while (!stop.load() && done.find(consumed) == done.end()) ready.wait_for(lock, std::chrono::milliseconds(50));
      if (stop.load()) break;  // no block is begun once a stop is asked for
      block = std::move(done[consumed]);
      done.erase(consumed);
    }
    if (!block.complete) break;
    if (!consume(consumed, block)) {
      stop.store(true);  // the workers give up their blocks
      break;
    }
    // The workers' wait condition reads consumed, so it changes under the lock; otherwise a worker
    // could miss the wake-up.
    std::lock_guard<std::mutex> lock(m);
    ++consumed;
    room.notify_all();
  }
  {
    // Releases workers still waiting for room, for whom join would otherwise wait without end.
    std::lock_guard<std::mutex> lock(m);
    quit = true;
    room.notify_all();
  }
  for (std::thread& t : threads) t.join();
  return consumed - first;
}
