#pragma once
// Whether what a program writes to a descriptor can ever be read: not when
// the descriptor is closed, nor when it is the null device. Anything else (a
// terminal, a file, a pipe, a socket) counts as read.

// False for a closed fd or one open on the null device (a character device
// with the device number of /dev/null); true otherwise.
bool output_observable(int fd);

// Decides once, at start-up, whether the decimal allocation trace is written:
// only when standard output is observable. Without it the decimal operators
// run the word kernels; with it, how the trace is written is decided too
// (configure_stdout_writer).
void decide_trace_from_stdout();
