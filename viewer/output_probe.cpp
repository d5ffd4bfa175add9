#include "output_probe.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#endif

#include "decimal_output.h"
#include "stdout_writer.h"

#ifdef _WIN32
// The null device is a character device that is no console.
bool output_observable(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  if (GetFileType(handle) != FILE_TYPE_CHAR) return true;
  windows_DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}
#else
bool output_observable(int fd) {
  struct stat out {};
  if (fstat(fd, &out) != 0) return false;
  if (!S_ISCHR(out.st_mode)) return true;
  struct stat null_device {};
  if (stat("/dev/null", &null_device) != 0 || !S_ISCHR(null_device.st_mode)) return true;
  return out.st_rdev != null_device.st_rdev;
}
#endif

// Gigabytes of trace go through a pipe to its reader: how they are written is
// settled here too.
void decide_trace_from_stdout() {
  const bool observable = output_observable(1);
  set_decimal_trace(observable);
  if (observable) configure_stdout_writer();
}
