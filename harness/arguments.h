#pragma once
// The harness's command line: at most one argument, the first column to compute.

// Reads text as atoi does (leading white space, an optional sign, decimal
// digits up to the first other character; no digits give 0), but saturates to
// INT_MAX / INT_MIN instead of overflowing.
int parse_int_like_atoi(const char* text);

// The line said on standard error for a command line the program does not take.
constexpr const char usage_line[] = "usage: Pellinor [first-column]\n";
// The status of a run refused for its command line, before anything is written.
constexpr int exit_usage = 2;

// Whether the program takes a command line of argc words: none or one
// argument. More would be ignored, and the grid walked from column 22 instead
// of the column meant, so they are refused.
bool arguments_accepted(int argc);

// The first column: the one argument when given, else 22.
int first_column_from_arguments(int argc, const char* const* argv);
