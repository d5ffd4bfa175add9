#pragma once
// How many workers compute columns at once.

// The processors this process may run on (its affinity mask), at least 1.
int available_processors();

// The worker count chosen by text, the value of PELLINOR_JOBS: a positive
// decimal number (blanks around it allowed) is taken, capped at max_jobs; no
// text, an empty one, anything else and numbers of 0 or less give
// available_processors().
int jobs_from_text(const char* text);

// jobs_from_text applied to the environment's PELLINOR_JOBS.
int jobs_from_environment();

constexpr int max_jobs = 256;
