#pragma once
// The grid maps of the report, one pixel per grid point.
#include <string>
#include <vector>

#include "png_image.h"
#include "report_data.h"

// Each point in the viewer's colour of its exact escape round, black when it
// never escapes, grey when it was not computed.
rgb_image escape_map(const std::vector<point_record>& points);

// Each point coloured by its agreement digits at round `round`, or at its last
// logged round when `round` is negative.
rgb_image precision_map(const std::vector<point_record>& points, int round);

// The escape map, faded, with a ring round every point whose machine-double
// escape round differs from the exact one.
rgb_image wrong_map(const std::vector<point_record>& points);

// Writes escape_map.png, precision_map.png, precision_round_<r>.png and
// wrong_map.png into `folder`. False (with `error`) on failure.
bool write_maps(const std::string& folder, const std::vector<point_record>& points, std::string& error);
