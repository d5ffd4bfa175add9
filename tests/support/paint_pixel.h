// One pixel of a pass, on its own: the pass's own steps for a pixel (its
// groups collected in a column log and written with one opening, then its
// colour painted), for the tests of the pixel iteration.
#pragma once

#include "column_log.h"
#include "pixel_iteration.h"
#include "win32.h"

namespace test_support {

// Computes pixel (i, j) of `in` as the draw pass does, writes its log.txt
// groups, paints it into hdc and returns its escape round (rounds_per_point: never).
inline int paint_pixel(HDC hdc, const PixelInput& in) {
  ColumnLog log;
  log.begin_column();
  PixelOutput out(log);
  const int rounds = compute_pixel(in, out);
  log.write_out();
  SetPixel(hdc, in.i, in.j, pixel_colour(rounds));
  return rounds;
}

}  // namespace test_support
