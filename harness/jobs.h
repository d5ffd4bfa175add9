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

// Whether the process runs under a limit on its address space (RLIMIT_AS).
bool address_space_limited();

// The address space a worker is given room for: its stack, its own
// extensions and the output of a dense column, with the growth of its text.
constexpr long long bytes_per_worker = 96ll << 20;

// jobs, or fewer when the address space left under RLIMIT_AS has room for
// fewer workers besides the writer's own column (1: the sequential walk).
// Without a limit, jobs.
int jobs_within_address_space(int jobs);
