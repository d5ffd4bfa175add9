#include "palette.h"

#include <algorithm>
#include <cstdio>

#include "lab_constants.h"

namespace {

struct anchor {
  int digits;
  rgb colour;
};

// From dark red (nothing agrees) through orange and yellow to green, blue and
// purple: a double carries 15 to 17 digits, so the steps are finest there.
const anchor agreement_anchors[] = {
    {0, {103, 0, 31}},     {5, {214, 47, 39}},   {9, {244, 165, 82}},  {11, {250, 230, 120}},
    {13, {166, 217, 106}}, {14, {102, 189, 99}}, {15, {26, 152, 80}},  {16, {53, 151, 192}},
    {17, {33, 102, 172}},  {18, {84, 39, 143}},
};

// a + (b - a) * num / den, one colour channel between two anchors.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, int num, int den) {
  return static_cast<std::uint8_t>(a + (b - a) * num / den);
}

}  // namespace

rgb round_colour(int k) {
  const std::uint32_t c = lab::round_colour(k);
  return {static_cast<std::uint8_t>(c & 0xff), static_cast<std::uint8_t>((c >> 8) & 0xff),
          static_cast<std::uint8_t>((c >> 16) & 0xff)};
}

rgb agreement_colour(int digits) {
  digits = std::clamp(digits, 0, top_digit_class);
  const anchor* lo = &agreement_anchors[0];
  for (const anchor& a : agreement_anchors) {
    if (a.digits == digits) return a.colour;
    if (a.digits > digits) {
      int span = a.digits - lo->digits, at = digits - lo->digits;
      return {mix(lo->colour.r, a.colour.r, at, span), mix(lo->colour.g, a.colour.g, at, span),
              mix(lo->colour.b, a.colour.b, at, span)};
    }
    lo = &a;
  }
  return lo->colour;
}

std::string css_colour(rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}
