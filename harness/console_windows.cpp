// The console on Windows: Ctrl-C, Ctrl-Break and the console window's closing
// come through the console control handler (on a thread of its own), and the
// key is read from the console with _getch, which takes one key without Enter
// and without echo.
#include "console.h"

#include <conio.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

std::atomic<bool> stop{false};
// Set while the key is read: a stop event then ends the process at once.
std::atomic<bool> at_key_prompt{false};
// The thread that writes the outputs, once the handler is installed.
HANDLE writer_thread = nullptr;

static_assert(std::atomic<bool>::is_always_lock_free, "the flags are shared with the handler thread");

// The status of a process that Ctrl-C or Ctrl-Break ended (0xC000013A), as
// cmd.exe and the parent's GetExitCodeProcess see it.
constexpr UINT stopped_by_console = 0xC000013Au;

// Ends the process at once with that status: no DLL's detach code runs, so no
// lock that a stopped worker thread held can hold the end up. Everything the
// program wrote is in its files and flushed by then.
[[noreturn]] void end_process(UINT status) {
  TerminateProcess(GetCurrentProcess(), status);
  ExitProcess(status);  // not reached
}

BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      if (at_key_prompt.load()) end_process(stopped_by_console);
      stop.store(true);
      // A write or an opening the writer is blocked in (a pipe nobody reads)
      // fails now, and the writer names it and stops; while it is not in one,
      // nothing happens.
      if (writer_thread) CancelSynchronousIo(writer_thread);
      // On a close the process ends when the handler returns: wait instead
      // for the writer to finish its column and end the process itself.
      if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

bool input_is_console() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace

void install_stop_signals() {
  // The writer is the thread that installs the handler; the handle lets the
  // handler cancel an output the writer is blocked in.
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &writer_thread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

stop_signals_held_back::stop_signals_held_back() {}
stop_signals_held_back::~stop_signals_held_back() {}

const std::atomic<bool>* stop_flag() { return &stop; }

// Windows has no signal for a file grown past a limit: a write that cannot be
// made fails, and the writer names it as any other failed write.
void ignore_file_size_signal() {}

bool stop_requested() { return stop.load(); }

void end_as_signalled() {
  std::fflush(stdout);
  std::fflush(stderr);
  end_process(stopped_by_console);
}

void wait_for_any_key() {
  at_key_prompt.store(true);
  if (stop_requested()) end_as_signalled();
  if (input_is_console()) {
    _getch();
  } else {
    std::getchar();
  }
  at_key_prompt.store(false);
}
