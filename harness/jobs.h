#pragma once
// How many workers compute columns at once: the count the laboratory's jobs
// rule gives (lab/jobs_rule.h), within the room of the address space.

// The workers PELLINOR_JOBS asks for, by the jobs rule.
int jobs_from_environment();

// Whether the process runs under a limit on its address space (RLIMIT_AS).
bool address_space_limited();

// The address space a worker is given room for: its stack, its own
// extensions and the output of a dense column, with the growth of its text.
constexpr long long bytes_per_worker = 96ll << 20;

// jobs, or fewer when the address space left under RLIMIT_AS has room for
// fewer workers besides the writer's own column (1: the sequential walk).
// Without a limit, jobs.
int jobs_within_address_space(int jobs);
