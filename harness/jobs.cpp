/*
 * Settles the worker count in two separate steps: text gives the wanted number, then the address
 * space limit may lower it.
 */
#include "jobs.h"

#include <cstdlib>

#include "host.h"

int available_processors() { return host_processors(); }

int jobs_from_text(const char* text) {
  if (!text) return available_processors();
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  long value = 0;
  bool any_digit = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    any_digit = true;
    // Growth stops above max_jobs, so long input cannot overflow: 99999 stops at 999 and is capped
    // to 256.
    if (value <= max_jobs) value = value * 10 + (*p - '0');
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (!any_digit || *p != '\0' || value <= 0) return available_processors();
  return value > max_jobs ? max_jobs : static_cast<int>(value);
}

int jobs_from_environment() { return jobs_from_text(std::getenv("PELLINOR_JOBS")); }

bool address_space_limited() { return host_address_space_limit() >= 0; }

int jobs_within_address_space(int jobs) {
  const long long limit = host_address_space_limit();
  if (limit < 0 || jobs <= 1) return jobs;
  const long long room = limit - host_address_space_used() - bytes_per_worker;  // the writer's column
  const long long fit = room > 0 ? room / bytes_per_worker : 0;
  // With 1024 MiB allowed and 100 used, 828 remain and 8 workers fit; below two the walk is
  // sequential.
  if (fit < 2) return 1;
  return fit < jobs ? static_cast<int>(fit) : jobs;
}
