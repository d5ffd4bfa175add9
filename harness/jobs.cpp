/*
 * Takes the worker count from the environment and lowers it to what a limited address space can
 * hold.
 */
#include "jobs.h"

#include "host_resources.h"
#include "jobs_rule.h"

int jobs_from_environment() { return lab::jobs_from_environment("Pellinor", "PELLINOR_JOBS"); }

bool address_space_limited() { return lab::address_space_limit() >= 0; }

int jobs_within_address_space(int jobs) {
  const long long limit = lab::address_space_limit();
  if (limit < 0 || jobs <= 1) return jobs;
  const long long room = limit - lab::address_space_used() - bytes_per_worker;  // the writer's column
  // With 1000 MiB left, the writer takes 96 and 904 / 96 gives 9 workers.
  const long long fit = room > 0 ? room / bytes_per_worker : 0;
  if (fit < 2) return 1;
  return fit < jobs ? static_cast<int>(fit) : jobs;
}
