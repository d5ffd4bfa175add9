#include "jobs.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

int available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

int jobs_from_text(const char* text) {
  if (!text) return available_processors();
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  long value = 0;
  bool any_digit = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    any_digit = true;
    if (value <= max_jobs) value = value * 10 + (*p - '0');
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (!any_digit || *p != '\0' || value <= 0) return available_processors();
  return value > max_jobs ? max_jobs : static_cast<int>(value);
}

int jobs_from_environment() { return jobs_from_text(std::getenv("PELLINOR_JOBS")); }
