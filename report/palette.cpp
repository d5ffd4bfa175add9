/*
 * Unpacks the laboratory's colour words, red in the lowest byte, into rgb triples and prints
 * triples as CSS colours.
 */
#include "palette.h"

#include <cstdio>

#include "lab_constants.h"

rgb round_colour(int k) {
  const std::uint32_t c = lab::round_colour(k);
  return {static_cast<std::uint8_t>(c & 0xff), static_cast<std::uint8_t>((c >> 8) & 0xff),
          static_cast<std::uint8_t>((c >> 16) & 0xff)};
}

std::string css_colour(rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}
