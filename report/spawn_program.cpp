/*
 * Starts a child process without a shell and waits for it by polling, so that a time bound can end
 * it. run_program is the form without a practical bound: it calls run_program_bounded and turns
 * the resulting program_end into an exit status or an error text. The child's pid is registered
 * through start_child_to_stop as it starts and dropped once waitpid is done with it, so that a
 * stop signal can kill it in between.
 */
#include "spawn_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "stop_signals.h"

extern char** environ;

program_end run_program_bounded(const std::vector<std::string>& argv, const std::string& cwd,
                                const std::string& log_path, double seconds, int input_fd) {
  program_end end;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // argv must hold at least the program's name, since args[0] is what posix_spawnp looks up. The
  // pointers borrow argv's strings; the null ends the list.
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input_fd >= 0) posix_spawn_file_actions_adddup2(&actions, input_fd, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in the order they were added: the log is opened before the change of folder,
  // so a relative log_path is resolved against the report's current folder, not against cwd.
  posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // The report blocks its stop signals in every thread; the program gets none blocked.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int rc = ECANCELED;  // what a program not started after a stop signal reports
  pid_t pid = start_child_to_stop([&] {
    pid_t started = 0;
    rc = posix_spawnp(&started, args[0], &actions, &attr, args.data(), environ);
    return rc == 0 ? started : 0;
  });
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (pid == 0) {
    end.start_error = rc;
    return end;
  }
  end.started = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) break;
    if (got < 0 && errno != EINTR) {
      end.signal = SIGKILL;  // lost: the program is gone without a status
      drop_child_to_stop(pid);
      return end;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // Reaps the killed child so that it leaves no zombie. end.signal stays 0 here: timed_out
      // alone tells this case.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      end.timed_out = true;
      drop_child_to_stop(pid);
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  drop_child_to_stop(pid);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  return end;
}

int run_program(const std::vector<std::string>& argv, const std::string& cwd,
                const std::string& log_path, std::string& error) {
  // 1e9 seconds is about 31 years, in effect no bound.
  program_end end = run_program_bounded(argv, cwd, log_path, 1e9);
  if (!end.started) {
    error = argv[0] + ": cannot be started: " + std::strerror(end.start_error);
    return -1;
  }
  if (end.signal != 0) {
    error = argv[0] + ": killed by signal " + std::to_string(end.signal);
    return -1;
  }
  return end.status;
}
