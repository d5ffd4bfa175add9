#pragma once
// The whole program behind main(): the frame with the decimal rounds filling
// its extension points.
#include "walk_config.h"

// Exit status of a walk that completed while log.txt, log_zero.txt or
// standard output could not be written (the usual code for an input/output
// error).
constexpr int exit_lost_log = 74;

// Runs the harness as the program does and returns its exit code: the walk
// config comes to (plan_walk), sequential or with workers, whose outputs are
// the same.
// A walk that completed but lost lines of its text files gives exit_lost_log.
int run_pellinor(const walk_config& config);

// run_pellinor as a program runs it: stop signals caught and a file-size
// limit seen as a failed write (see console.h), and the decimal library's
// hooks set (its lines kept in order with the rest of standard output, its
// end of the program ending the walk after everything before it).
int run_pellinor_program(const walk_config& config);
