#pragma once
// The laboratory's constants, each written once for all three programs: the
// region of the complex plane, the grid, the supported sizes with their steps,
// the rounds a point gets and the colour of each escape round. Nothing here
// computes, so the report shares these values without linking the programs'
// arithmetic.
#include <cstdint>

namespace lab {

// One number of the laboratory (a bound of the region, the escape bound), as
// machine double, as the decimal literal the exact types are built from, and
// as the rational literal GMP reads.
struct exact_number {
  double value;
  const char* decimal;
  const char* rational;
};

// Re c runs from x_min to x_max, Im c from y_max down to y_min; every walk
// starts at the top-left corner (x_min, y_max).
constexpr exact_number x_min{-2.25, "-2.25", "-9/4"};
constexpr exact_number x_max{2.25, "2.25", "9/4"};
constexpr exact_number y_max{2.0, "2.0", "2"};
constexpr exact_number y_min{-2.0, "-2.0", "-2"};

// The grid Pellinor walks and the report reads, which is also the viewer's
// client area when its window opens.
constexpr int grid_width = 500;
constexpr int grid_height = 250;

// Rounds a point gets at most; a point that survives all of them never
// escapes. Every program, its logs and the report follow this one number.
constexpr int rounds_per_point = 10;

// A supported width or height and its step, exactly 1/size, as a decimal and
// as a rational literal. Steps are looked up, never computed, so that every
// arithmetic starts from the same exact step.
struct size_step {
  int size;
  const char* decimal_step;   // "0.002" for 500
  const char* rational_step;  // "1/500" for 500
};

inline constexpr size_step size_steps[] = {
    {200, "0.005", "1/200"},     {250, "0.004", "1/250"}, {400, "0.0025", "1/400"},
    {500, "0.002", "1/500"},     {800, "0.00125", "1/800"}, {1000, "0.001", "1/1000"},
};

// The index of size's row in size_steps, or -1 when the size is not supported.
// An index, not a pointer, so that the grid's check below is a constant in
// every build (sanitizer builds do not fold a comparison of these pointers).
constexpr int size_step_index(int size) {
  for (int n = 0; n < static_cast<int>(sizeof size_steps / sizeof size_steps[0]); ++n)
    if (size_steps[n].size == size) return n;
  return -1;
}

// The row of size_steps for size, or nullptr when the size is not supported.
constexpr const size_step* find_size_step(int size) {
  const int n = size_step_index(size);
  return n < 0 ? nullptr : &size_steps[n];
}

static_assert(size_step_index(grid_width) >= 0 && size_step_index(grid_height) >= 0,
              "the grid must be a supported size");

// The colour of a point that escapes in round k, in the Windows COLORREF
// layout 0x00BBGGRR (red in the low byte); a point that never escapes is
// black. Only entries 0 to rounds_per_point - 1 are ever selected (k modulo
// the count). Entries 11 and 39 are the same colour, and so are 32 and 49.
constexpr int round_colour_count = 50;
inline constexpr std::uint32_t round_colours[round_colour_count] = {
    0x0087B8DE, 0x00FFFF00, 0x00D4FF7F, 0x00FF0000, 0x002A2AA5,  //  0 -  4
    0x00507FFF, 0x00ED9564, 0x00006400, 0x002F6B55, 0x007A96E9,  //  5 -  9
    0x004F4F2F, 0x00FF901E, 0x00FF00FF, 0x0000D7FF, 0x0000FC7C,  // 10 - 14
    0x0090EE90, 0x0032CD9A, 0x0000FFFF, 0x00F5F5F5, 0x009020D0,  // 15 - 19
    0x00EE82EE, 0x00D0E040, 0x004763FF, 0x00D8BFD8, 0x00808000,  // 20 - 24
    0x007FFF00, 0x00B48246, 0x008CB4D2, 0x00908070, 0x007280FA,  // 25 - 29
    0x00AAE8EE, 0x00238E6B, 0x00701919, 0x00EE687B, 0x0082004B,  // 30 - 34
    0x002FFFAD, 0x00008000, 0x0020A5DA, 0x002222B2, 0x00FF901E,  // 35 - 39
    0x00228B22, 0x00DEC4B0, 0x00998877, 0x00FACE87, 0x00AACD66,  // 40 - 44
    0x00D355BA, 0x0071B33C, 0x00CCD148, 0x00B5E4FF, 0x00701919,  // 45 - 49
};

// The colour of escape round k (0 to rounds_per_point - 1).
constexpr std::uint32_t round_colour(int k) { return round_colours[k % round_colour_count]; }

}  // namespace lab
