#pragma once
// The text a machine line gives for a double, checked without printf.
#include <string_view>

// True when `text` is what "%.32lf" writes for `value`. Both printf and
// to_chars write the exact value rounded to nearest, ties to even; to_chars
// does it several times faster, and printf keeps the C library's own spelling
// of infinities and NaNs.
bool is_fixed_32_text(std::string_view text, double value);
