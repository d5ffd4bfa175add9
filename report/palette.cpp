#include "palette.h"

#include <algorithm>
#include <cstdio>

namespace {

// The viewer's round colours 0 to 9 in the 0x00BBGGRR layout.
const std::uint32_t round_colourrefs[10] = {
    0x0087B8DE, 0x00FFFF00, 0x00D4FF7F, 0x00FF0000, 0x002A2AA5,
    0x00507FFF, 0x00ED9564, 0x00006400, 0x002F6B55, 0x007A96E9,
};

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
  std::uint32_t c = round_colourrefs[k];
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
