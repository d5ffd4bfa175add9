#include "stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

std::string scratch_path;  // guarded by scratch_lock()
std::array<std::atomic<pid_t>, children_stopped> children{};  // 0: a free slot
bool stopping = false;  // guarded by child_lock()

// Held while a program starts and is added, and by the stop from its kill on.
std::mutex& child_lock() {
  static std::mutex lock;
  return lock;
}

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// Waits for a stop signal, then cleans up and ends the program.
void wait_for_stop() {
  sigset_t set = stop_set();
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  // Kept locked to the end: no program starts after these are killed.
  child_lock().lock();
  stopping = true;
  for (auto& child : children) {
    pid_t running = child.load();
    if (running > 0) ::kill(running, SIGKILL);
  }
  {
    std::lock_guard<std::mutex> hold(scratch_lock());
    std::error_code ec;
    // Threads still writing may add a file between the removal of the entries
    // and of the folder: try again until the folder is gone.
    for (int attempt = 0; !scratch_path.empty() && attempt < 100; ++attempt) {
      std::filesystem::remove_all(scratch_path, ec);
      if (!std::filesystem::exists(scratch_path, ec)) break;
    }
  }
  std::fprintf(stderr, "pellinor-report: stopped by %s; no report written\n", strsignal(sig));
  std::fflush(stderr);
  ::_exit(128 + sig);
}

}  // namespace

std::mutex& scratch_lock() {
  static std::mutex lock;
  return lock;
}

void handle_stop_signals() {
  static std::atomic<bool> handled{false};
  if (handled.exchange(true)) return;
  sigset_t set = stop_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  try {
    std::thread(wait_for_stop).detach();
  } catch (const std::system_error&) {
    // Without the thread the signals stay blocked until the end; unblock them so
    // that they still end the program.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
}

void set_scratch_to_remove(const std::string& path) {
  std::lock_guard<std::mutex> hold(scratch_lock());
  scratch_path = path;
}

pid_t start_child_to_stop(const std::function<pid_t()>& start) {
  std::lock_guard<std::mutex> hold(child_lock());
  if (stopping) return 0;
  pid_t pid = start();
  if (pid <= 0) return 0;
  for (auto& child : children) {
    pid_t free = 0;
    if (child.compare_exchange_strong(free, pid)) break;
  }
  return pid;
}

void drop_child_to_stop(pid_t pid) {
  for (auto& child : children) {
    pid_t mine = pid;
    if (child.compare_exchange_strong(mine, 0)) return;
  }
}
