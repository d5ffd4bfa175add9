/*
 * Defines the image region in double and in both decimal types, the pitches that a pass
 * overwrites, the round colours, and the size table that step_literal_for searches.
 */
#include "viewer_constants.h"

#include <cstddef>

const double x_min = -2.25;
const double x_max = 2.25;
const double y_min = -2.0;
const double y_max = 2.0;

// Built from digit strings instead of from the doubles above, so no binary value stands between
// the written digits and the decimal number.
const my_floatI x_min_I("-2.25");
const my_floatI x_max_I("2.25");
const my_floatI y_max_I("2.0");
const my_floatI y_min_I("-2.0");
const my_floatII x_min_II("-2.25");
const my_floatII x_max_II("2.25");
const my_floatII y_max_II("2.0");
const my_floatII y_min_II("-2.0");

double dx = 0.0;
double dy = 0.0;
double delta = 0.0;
my_floatI dx_I;
my_floatI dy_I;
my_floatI delta_I;
my_floatII dx_II;
my_floatII dy_II;
my_floatII delta_II;

// Entries 11 and 39 are the same colour, and so are 32 and 49.
const COLORREF round_colours[kRoundColourCount] = {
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

// Each step has a finite decimal form, such as 1/800 = 0.00125; a size like 300 would have none.
const ClientSizeStep client_size_steps[kClientSizeStepCount] = {
    {200, "0.005"}, {250, "0.004"}, {400, "0.0025"}, {500, "0.002"}, {800, "0.00125"}, {1000, "0.001"},
};

// Only an exact match counts: 400 gives "0.0025", while 401 gives null, so the result must be
// tested before use.
const char* step_literal_for(int size) {
  for (const ClientSizeStep& s : client_size_steps) {
    if (s.size == size) return s.step;
  }
  return nullptr;
}
