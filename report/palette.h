#pragma once
// The colours of the report's maps.
#include <cstdint>
#include <string>

#include "png_image.h"

constexpr rgb not_computed_colour{128, 128, 128};   // a grid point the run did not compute
constexpr rgb never_escapes_colour{0, 0, 0};         // black, as in the viewer
constexpr rgb round_not_logged_colour{48, 48, 48};   // escaped before this round
constexpr rgb exact_colour{255, 255, 255};           // machine z² equals the exact value
constexpr rgb wrong_marker_colour{255, 0, 255};      // a point where double escapes elsewhere
constexpr rgb escaping_colour{224, 224, 224};        // a point left out because it escapes
constexpr rgb c_only_colour{230, 120, 0};            // all of a format's error is its c's

// The viewer's colour of escape round k (0 to 9), from the laboratory's table.
rgb round_colour(int k);

// Agreement digits are shown in classes 0, 1, ..., top_digit_class (that many or more).
constexpr int top_digit_class = 18;

// "#rrggbb" of a colour, for the page.
std::string css_colour(rgb c);
