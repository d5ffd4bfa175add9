#pragma once
// The grid maps of the report, one pixel per grid point.
#include <string>
#include <vector>

#include "png_image.h"
#include "report_data.h"

// Each point in the viewer's colour of its exact escape round, black when it
// never escapes, grey when it was not computed.
rgb_image escape_map(const std::vector<point_record>& points);

// Each point coloured by its agreement digits at round `round`.
rgb_image precision_map(const std::vector<point_record>& points, int round);

// Each point coloured by its fewest agreement digits over the rounds it stayed
// inside; a point that escapes in round 0 has none (the round-not-logged colour).
rgb_image lived_precision_map(const std::vector<point_record>& points);

// The points that never escape coloured by their round 9 agreement, the others
// in the escaping colour.
rgb_image inside_precision_map(const std::vector<point_record>& points);

// Each point coloured by its closest call: the class of the smallest ratio of
// escape margin to double's error over its rounds, on the agreement scale (k
// means a margin 10^k to 10^(k+1) times the error), magenta below 1, white
// where double was exact in every round.
rgb_image closest_call_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds);

// The escape map, faded, with a ring round every point whose escape round in
// `format` differs from the exact one.
rgb_image wrong_map(const std::vector<point_record>& points, int format);

// The formats beside double that escape in another round than the exact value
// at some point.
std::vector<int> formats_escaping_wrongly(const std::vector<point_record>& points);

// Writes escape_map.png, precision_map.png, precision_inside.png,
// precision_round_<r>.png, closest_call_map.png, wrong_map.png (double) and
// wrong_map_<format>.png for the other formats that escape wrongly somewhere
// into `folder`. False (with `error`) on failure.
bool write_maps(const std::string& folder, const log_summary& log, std::string& error);

// The colour of a closest-call class (see call_class).
rgb call_colour(int c);
