#pragma once
// The column sum that both decimal types' additions run: two aligned strings
// of digit characters added from the right, each column's carry going to the
// next one to the left.
#include <cstddef>

// Writes to out the w columns of a + b (w characters each, most significant
// first): column k is char_to_digit(a[k]) + char_to_digit(b[k]) + the carry
// from column k + 1, less 10 with a carry of 1 when it is 10 or more, as a
// character again. Returns the carry out of column 0 (0 or 1). Runs of digits
// go eight columns at a time; any other characters column by column, with the
// same result as the digit-by-digit sum.
int add_digit_columns(const char* a, const char* b, std::size_t w, char* out);
