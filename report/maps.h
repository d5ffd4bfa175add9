#pragma once
// The grid maps of the report, one pixel per grid point.
#include <string>
#include <vector>

#include "map_scale.h"
#include "png_image.h"
#include "report_data.h"

// Each point in the viewer's colour of its exact escape round, black when it
// never escapes, grey when it was not computed.
rgb_image escape_map(const std::vector<point_record>& points);

// Which digits a precision map shows: round r's (0 to 9), each point's fewest
// over the rounds it stayed inside, or round 9's of the points that never escape.
constexpr int lived_view = -1, inside_view = -2;

// The digits `view` shows of a point (agree_exact included), agree_none where
// the view leaves it out (a round not logged, escaped in round 0, escapes).
int shown_digits(const point_record& p, int view);

// The views of the rounds 0 to 9, in order.
std::vector<int> round_views();

// The digit classes fitted to what the views given show of the points: one
// view for a map, the ten rounds for their small multiples.
digit_scale precision_scale(const std::vector<point_record>& points, const std::vector<int>& views);

// Each point coloured by the digits `view` shows on `scale`; a point the view
// leaves out in the round-not-logged colour (the escaping colour for
// inside_view).
rgb_image precision_map(const std::vector<point_record>& points, int view, const digit_scale& scale);

// Each point's closest call of double, in walk order: the smallest ratio of
// escape margin to double's error over its rounds (infinity where double was
// exact in every round, NaN where no round was logged).
std::vector<double> closest_call_ratios(const std::vector<point_record>& points,
                                        const std::vector<round_detail>& rounds);

// The decades of the closest calls that are 1 or more.
decade_scale closest_call_scale(const std::vector<double>& ratios);

// Each point coloured by its closest call on closest_call_scale, magenta below
// 1, white where double was exact in every round.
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
