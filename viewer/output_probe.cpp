#include "output_probe.h"

#include <sys/stat.h>

#include "decimal_output.h"

bool output_observable(int fd) {
  struct stat out {};
  if (fstat(fd, &out) != 0) return false;
  if (!S_ISCHR(out.st_mode)) return true;
  struct stat null_device {};
  if (stat("/dev/null", &null_device) != 0 || !S_ISCHR(null_device.st_mode)) return true;
  return out.st_rdev != null_device.st_rdev;
}

void decide_trace_from_stdout() { set_decimal_trace(output_observable(1)); }
