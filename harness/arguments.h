#pragma once
// The harness's command line: at most one argument, the first column to compute.

// Reads text as atoi does (leading white space, an optional sign, decimal
// digits up to the first other character; no digits give 0), but saturates to
// INT_MAX / INT_MIN instead of overflowing.
int parse_int_like_atoi(const char* text);

// The first column: the one argument when exactly one is given, else 22.
int first_column_from_arguments(int argc, const char* const* argv);
