#include "console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

std::atomic<bool> stop{false};
volatile sig_atomic_t stop_signal = 0;
// Set while the key is read: a stop signal then ends the process at once.
volatile sig_atomic_t at_key_prompt = 0;
// The terminal's settings before the key read, valid while terminal_changed.
struct termios saved_terminal;
volatile sig_atomic_t terminal_changed = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is raised in a signal handler");

void restore_terminal() {
  if (terminal_changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
}

// Ends the process with sig's default action; only async-signal-safe calls.
[[noreturn]] void die_of(int sig) {
  restore_terminal();
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached for the signals caught here
}

void on_stop_signal(int sig) {
  if (at_key_prompt) die_of(sig);
  if (stop_signal == 0) stop_signal = sig;
  stop.store(true);
}

// Ctrl-Z at the key prompt: the terminal goes back to its settings while the
// program is suspended and to the key mode when it continues.
void on_suspend(int sig) {
  const int saved_errno = errno;
  struct termios key_mode;
  const bool changed = terminal_changed && tcgetattr(STDIN_FILENO, &key_mode) == 0;
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);  // stops here until continued
  signal(sig, on_suspend);
  if (changed) tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
  errno = saved_errno;
}

// Catches sig; a call it interrupts is restarted only when restart is set.
void catch_signal(int sig, void (*handler)(int), bool restart = true) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  sigaction(sig, &action, nullptr);
}

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Reads one byte from a terminal in non-canonical mode without echo.
int read_terminal_key() {
  struct termios key_mode;
  if (tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return std::getchar();
  key_mode = saved_terminal;
  key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  key_mode.c_cc[VMIN] = 1;
  key_mode.c_cc[VTIME] = 0;
  terminal_changed = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &key_mode) != 0) {
    terminal_changed = 0;
    return std::getchar();
  }
  unsigned char c = 0;
  ssize_t n;
  do {
    n = read(STDIN_FILENO, &c, 1);
  } while (n < 0 && errno == EINTR);
  restore_terminal();
  terminal_changed = 0;
  return n == 1 ? c : EOF;
}

}  // namespace

void install_stop_signals() {
  for (int sig : stop_signals) catch_signal(sig, on_stop_signal, false);
}

stop_signals_held_back::stop_signals_held_back() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : stop_signals) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

stop_signals_held_back::~stop_signals_held_back() {
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

void ignore_file_size_signal() { signal(SIGXFSZ, SIG_IGN); }

const std::atomic<bool>* stop_flag() { return &stop; }

bool stop_requested() { return stop.load(); }

void end_as_signalled() {
  std::fflush(stdout);
  std::fflush(stderr);
  const int sig = stop_signal != 0 ? stop_signal : SIGTERM;
  die_of(sig);
}

void wait_for_any_key() {
  at_key_prompt = 1;
  if (stop_requested()) end_as_signalled();
  if (!isatty(STDIN_FILENO)) {
    std::getchar();
    at_key_prompt = 0;
    return;
  }
  catch_signal(SIGQUIT, on_stop_signal);
  catch_signal(SIGTSTP, on_suspend);
  read_terminal_key();
  signal(SIGTSTP, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  at_key_prompt = 0;
}
