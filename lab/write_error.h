#pragma once
// The reason a write failed, as the system meant it, for the line that names
// an output that could not be written.

namespace lab {

// errno after a failed write or flush, read at once: the error itself, but
// on Windows a write into a pipe whose reader has gone, which the C runtime
// reports as EINVAL (the system's ERROR_NO_DATA and ERROR_PIPE_NOT_CONNECTED
// have no errno of their own), is EPIPE, as it is elsewhere.
int last_write_error();

}  // namespace lab
