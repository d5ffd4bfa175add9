#pragma once
// How the program meets its console: the signals that stop a run (Ctrl-C,
// SIGTERM, a hang-up) and the key read at the end.
//
// While the walk runs, a stop signal only raises a flag: the walk finishes the
// column it is writing, writes nothing more and then ends the process as that
// signal ends it (end_as_signalled). At the key prompt the signal ends the
// process at once, with the terminal put back as it was.
#include <atomic>
#ifndef _WIN32
#include <signal.h>
#endif

// Catches SIGINT, SIGTERM and SIGHUP for the walk as described above. Only the
// programs call it; without it the flag never rises. A system call the signal
// interrupts is not restarted: an output that blocks (a pipe nobody reads, a
// named pipe nobody opens) then gives the writer back, which names it and
// stops (output.h).
void install_stop_signals();

// While one lives, the stop signals are held back from the calling thread, and
// from the threads it starts meanwhile, which keep that for their lives: the
// workers are started under one, so that a signal reaches the writer and
// interrupts an output it is blocked in. Nothing on Windows, where the console
// handler runs on a thread of its own.
class stop_signals_held_back {
 public:
  stop_signals_held_back();
  ~stop_signals_held_back();
  stop_signals_held_back(const stop_signals_held_back&) = delete;
  stop_signals_held_back& operator=(const stop_signals_held_back&) = delete;

 private:
#ifndef _WIN32
  sigset_t saved_;  // the thread's signal mask before
#endif
};

// Ignores SIGXFSZ, so that a write beyond the file-size limit (ulimit -f)
// fails with EFBIG and is reported like any failed write, instead of ending
// the process without a word.
void ignore_file_size_signal();

// The flag a stop signal raises; a column being computed watches it.
const std::atomic<bool>* stop_flag();
bool stop_requested();

// Ends the process as the stop signal that arrived ends a process with its
// default action (the shell sees 128 + its number), standard output flushed.
[[noreturn]] void end_as_signalled();

// Reads one key. On a terminal the key counts alone, without Enter and
// without echo (the terminal's settings are put back afterwards, and on a
// signal that ends or suspends the program meanwhile); from a file or a
// pipe one character is read.
void wait_for_any_key();
