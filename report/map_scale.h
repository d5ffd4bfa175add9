#pragma once
// Colour scales fitted to the data of one map: agreement digits in classes from
// the fewest to the most the map holds, each class a colour of its own, and a
// ratio on a continuous scale over the decades its values span.
#include <vector>

#include "png_image.h"

// An ordered colour ramp from dark violet through blue and green to yellow,
// t from 0 to 1 (clamped); its lightness grows all the way, so neighbouring
// steps stay apart and the order reads without the legend's help.
rgb ramp_colour(double t);

// Agreement digits in the classes fewest..most (most also holding more when
// it is top_digit_class), spread over the whole ramp.
struct digit_scale {
  int fewest = 0, most = 0;

  // The classes of the digit counts given, agree_none and agree_exact left
  // out (fewest = most = 0 when none is left).
  static digit_scale fitted(const std::vector<int>& digits);
  // The class of a digit count, clamped into fewest..most.
  int class_of(int digits) const;
  rgb colour(int digits) const;
};

// A positive ratio on the ramp by its log10, from 10^lo to 10^hi; values
// beyond are drawn in the colour of the end they pass.
struct decade_scale {
  int lo = 0, hi = 1;  // lo < hi

  // The whole decades from the smallest of the finite values given that are 1
  // or more to their median: the closer half of the values gets the whole
  // ramp, where a decade apart is a clear step of colour, and the safer half
  // the top colour.
  static decade_scale fitted(std::vector<double> values);
  rgb colour(double value) const;
  // Where a value lies on the scale, 0 at 10^lo and 1 at 10^hi (clamped).
  double position(double value) const;
};
