/*
 * Gives a failed write's errno, except that on Windows an EINVAL whose system error names a closed
 * pipe becomes EPIPE.
 */
#include "write_error.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lab {

int last_write_error() {
  const int error = errno;
#ifdef _WIN32
  const DWORD system_error = GetLastError();
  if (error == EINVAL && (system_error == ERROR_NO_DATA || system_error == ERROR_BROKEN_PIPE ||
                          system_error == ERROR_PIPE_NOT_CONNECTED)) {
    return EPIPE;
  }
#endif
  return error;
}

}  // namespace lab
