#pragma once
// The run's smaller files: log_zero.txt, the saved standard output and standard
// error, and the exit status make run keeps.
#include <string>

#include "report_data.h"

// Counts the lines of log_zero.txt ("all zeros?? <digits>"). A missing file gives
// present = false; a line of another form is a fault naming its line.
zero_summary scan_zero_log(const std::string& path, input_fault& fault);

// Reads Pellinor's saved standard output: its points, how it ended and its error
// lines. A missing file gives present = false; a line Pellinor does not write
// there is a fault.
stdout_summary scan_stdout(const std::string& path, input_fault& fault);

// Reads exit_status.txt and stderr.txt of the run folder, both optional.
ending_summary scan_ending(const std::string& folder, input_fault& fault);
