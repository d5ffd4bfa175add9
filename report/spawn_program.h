#pragma once
// Runs another program with a fixed argument vector: no shell, so no path or
// name given to it is ever read as a command line.
#include <string>
#include <vector>

// Runs argv[0] (looked up in PATH) with `argv` in folder `cwd`, standard input
// from /dev/null, standard output and error appended to `log_path`. Returns its
// exit status, or -1 with `error` set when it could not be started or was killed.
int run_program(const std::vector<std::string>& argv, const std::string& cwd,
                const std::string& log_path, std::string& error);

// How a program run with a time bound ended.
struct program_end {
  bool started = false;
  int start_error = 0;    // errno when not started
  bool timed_out = false; // still running at the bound: killed
  int signal = 0;         // the signal that ended it, 0 for none
  int status = 0;         // its exit status when it exited
};

// As run_program, but the program is killed when it runs longer than `seconds`,
// and a stop signal of the report stops it too. Its standard input is
// `input_fd` (not closed here) unless that is -1.
program_end run_program_bounded(const std::vector<std::string>& argv, const std::string& cwd,
                                const std::string& log_path, double seconds, int input_fd = -1);
