#pragma once
// printf-style formatting onto the end of a std::string, for the viewer's
// line groups, which are built in memory and written out later.
#include <string>

// Appends the text format and its arguments give to out.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
