#pragma once
// The binary floating-point formats the report iterates beside double.

// Indexes of the formats in every per-format array, narrowest first.
enum machine_format : int { format_float, format_double, format_long_double, format_binary128, format_count };

// The C++ type of each format, as the page names it.
extern const char* const format_names[format_count];
// How each format was computed, for the page.
extern const char* const format_methods[format_count];
// The format's part of a file name: "float", "double", "long_double", "binary128".
extern const char* const format_file_names[format_count];
// Significand bits of each format.
extern const int format_bits[format_count];
