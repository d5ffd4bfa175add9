#include "jobs.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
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

namespace {

// The address space limit in bytes, or -1 when there is none.
long long address_space_limit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  return static_cast<long long>(limit.rlim_cur);
}

// The address space this process uses now, in bytes (0 when unknown).
long long address_space_used() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long pages = 0;
  if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
  std::fclose(f);
  return pages * sysconf(_SC_PAGESIZE);
}

}  // namespace

bool address_space_limited() { return address_space_limit() >= 0; }

int jobs_within_address_space(int jobs) {
  const long long limit = address_space_limit();
  if (limit < 0 || jobs <= 1) return jobs;
  const long long room = limit - address_space_used() - bytes_per_worker;  // the writer's column
  const long long fit = room > 0 ? room / bytes_per_worker : 0;
  if (fit < 2) return 1;
  return fit < jobs ? static_cast<int>(fit) : jobs;
}
