#pragma once
// Reads a whole log.txt in stretches that begin at point lines, on several
// threads, and joins what they found in file order.
#include <string>

#include "report_data.h"

// Scans the log at `path` with `jobs` threads. On a fault (missing or unreadable
// file, foreign or corrupt content) `fault` names the file and line and the
// summary is incomplete.
log_summary scan_log(const std::string& path, int jobs, input_fault& fault);
