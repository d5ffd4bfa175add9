#pragma once
// SIGINT, SIGTERM and SIGHUP end the report cleanly: a thread of its own waits
// for them, stops the program the report runs (gnuplot), removes the scratch
// folder and ends with 128 + the signal's number.
#include <sys/types.h>

#include <functional>
#include <mutex>
#include <string>

// Blocks the three signals in the calling thread (and so in every thread it
// starts afterwards) and starts the thread that waits for them. Call first.
void handle_stop_signals();

// The folder to remove on a stop signal (empty: none). The removal and
// `commit`'s move never run at the same time: `with_folder_held` runs its body
// with the folder's lock taken.
void set_scratch_to_remove(const std::string& path);
std::mutex& scratch_lock();
template <typename F>
auto with_folder_held(F body) -> decltype(body()) {
  std::lock_guard<std::mutex> hold(scratch_lock());
  return body();
}

// The programs the report waits for, stopped on a stop signal: each is added
// as it starts and dropped once it has been waited for (the report runs far
// fewer than children_stopped at once; any beyond would not be stopped).
// `start` starts one and returns its pid (0 when none started); it runs under
// the lock the stop takes, so that no program starts between the stop's kill
// and the report's end: after a stop signal it is not run, and 0 is returned.
constexpr int children_stopped = 64;
pid_t start_child_to_stop(const std::function<pid_t()>& start);
void drop_child_to_stop(pid_t pid);
