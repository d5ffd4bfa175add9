#include "output_probe.h"

#include <sys/stat.h>

#include "decimal_output.h"
#include "stdout_writer.h"

bool output_observable(int fd) {
  struct stat out {};
  if (fstat(fd, &out) != 0) return false;
  if (!S_ISCHR(out.st_mode)) return true;
  struct stat null_device {};
  if (stat("/dev/null", &null_device) != 0 || !S_ISCHR(null_device.st_mode)) return true;
  return out.st_rdev != null_device.st_rdev;
}

// Gigabytes of trace go through a pipe to its reader: how they are written is
// settled here too.
void decide_trace_from_stdout() {
  const bool observable = output_observable(1);
  set_decimal_trace(observable);
  if (observable) configure_stdout_writer();
}
