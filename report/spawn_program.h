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
