/*
 * Holds four parallel tables indexed by machine_format, so each must list its entries in that
 * enum's order; a missing last entry would still compile, as a null pointer or zero.
 */
#include "machine_formats.h"

const char* const format_names[format_count] = {"float", "double", "long double", "__float128"};

const char* const format_methods[format_count] = {
    "IEEE binary32 (24-bit significand), SSE arithmetic, every operation rounded to float",
    "IEEE binary64 (53-bit significand), SSE arithmetic: the harness's own machine double",
    "x87 80-bit extended (64-bit significand), every operation rounded to long double",
    "IEEE binary128 (113-bit significand), GCC's __float128 in software (libquadmath)",
};

const char* const format_file_names[format_count] = {"float", "double", "long_double", "binary128"};

const int format_bits[format_count] = {24, 53, 64, 113};
