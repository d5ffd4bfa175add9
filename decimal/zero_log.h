#pragma once
// Where the harness build's my_floatII zero test reports the zeros it finds
// unless the program's zero_found hook takes them (decimal_hooks.h). Each line
// is appended to log_zero.txt in the working directory (opened, written and
// closed each time; a failed open is skipped). A caller may capture the lines
// of the current thread in memory instead, so that they can be written later
// in a chosen order.
#include <string>

// Appends "all zeros?? <digits>\n" to the current destination.
void zero_log_line(const char* digits);

// Lines of this thread go to *buffer from now on; nullptr restores the file.
void zero_log_capture(std::string* buffer);
