#pragma once
// The run's two smaller files: log_zero.txt and the saved standard output.
#include <string>

#include "report_data.h"

// Counts the lines of log_zero.txt ("all zeros?? <digits>"). A missing file gives
// present = false; a line of another form is a fault naming its line.
zero_summary scan_zero_log(const std::string& path, input_fault& fault);

// Reads Pellinor's saved standard output: how it ended and its error lines. A
// missing file gives present = false.
stdout_summary scan_stdout(const std::string& path, input_fault& fault);
