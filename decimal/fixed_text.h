#pragma once
// The text that printf's "%.32lf" gives a double, written without printf:
// the machine-double line of every round prints three of them, and printf's
// general conversion is a large part of a light point's time.
#include <string>

// Appends x as "%.32lf" writes it: an optional '-', the integer digits, '.'
// and 32 fraction digits, the exact value rounded to nearest with ties to
// even. Values whose text is not put together here (infinities, NaNs, and
// magnitudes from 2^21 on) go through snprintf itself.
void append_fixed32(std::string& out, double x);
