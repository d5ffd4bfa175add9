#pragma once
// SIGINT, SIGTERM and SIGHUP end the report cleanly: a thread of its own waits
// for them, stops the program the report runs (gnuplot), removes the scratch
// folder and ends with 128 + the signal's number.
#include <sys/types.h>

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
// when it starts and dropped once it has been waited for (the report runs far
// fewer than children_stopped at once; any beyond would not be stopped).
constexpr int children_stopped = 64;
void add_child_to_stop(pid_t pid);
void drop_child_to_stop(pid_t pid);
