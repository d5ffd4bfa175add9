#pragma once
// The one rule for a worker count, whoever asks for it: PELLINOR_JOBS,
// QUORVANE_JOBS and pellinor-report's --jobs read the same numbers, share one
// limit and refuse anything else with the same message.

#include <string>

namespace lab {

// The most workers any program starts, whatever it is asked for.
constexpr int max_jobs = 256;

// The count text asks for: a whole number from 1 to max_jobs written in decimal
// digits alone; 0 for any other text (blanks, a sign, other characters, 0, a
// larger number) and for none.
int parse_jobs(const char* text);

// text as the message about it shows it, so that no byte of it acts on a
// terminal: control characters as C escapes (\t, \n, \r, else \xHH), a
// quote and a backslash with a backslash before them, every other byte as it
// is.
std::string shown_setting(const char* text);

// The workers a program takes from text, the value of its setting `name`: the
// number parse_jobs reads; one per processor the process may run on when text
// is null or empty; for anything else one per processor as well, after one
// line on standard error (once per process), e.g.
//   Quorvane: QUORVANE_JOBS="abc" is not a whole number from 1 to 256; using 15
int jobs_from_setting(const char* program, const char* name, const char* text);

// jobs_from_setting with the value of the environment variable `variable`.
int jobs_from_environment(const char* program, const char* variable);

}  // namespace lab
