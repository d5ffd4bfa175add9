#pragma once
// The maps as the page shows them: each the whole grid beside the disk
// |c| <= 2, its legend in the units of what it shows, the list of the points
// it marks, and the point table behind the page's hover.
#include <string>
#include <vector>

#include "map_extremes.h"
#include "map_scale.h"
#include "png_image.h"

// The map `name` (its PNG as `data_uri`) beside its disk window: the whole
// grid at one screen pixel a point and the disk at `disk_scale` (1 or more),
// both with `marks`.
std::string map_pair(const std::string& name, const std::string& data_uri, const std::string& alt, double disk_scale,
                     const std::vector<marked_point>& marks);

// The legend of the escape map: the viewer's round colours, never, not computed.
std::string escape_legend();

// The legend of a precision map: a swatch for each digit class, exact, the
// points the map leaves out (`other`, in `other_colour`) and not computed.
std::string digit_legend(const digit_scale& scale, const std::string& other, rgb other_colour);

// The legend of a ratio map (`what`, by default the closest calls' margin /
// error): the ramp from 10^lo to 10^hi with a tick at every decade, and the
// colours outside it, magenta meaning `below_one`.
std::string call_legend(const decade_scale& scale, const std::string& what = "margin / error",
                        const std::string& below_one = "below 1: error larger than the margin");

// The legend of the split map: a swatch for each class of |c's part| / |the
// arithmetic's part|.
std::string split_legend();

// The numbered list of a map's marks, with what puts each there.
std::string marks_list(const std::vector<marked_point>& marks, const std::string& what);

// The page's point table goes between these two, as the report wrote it
// (points.csv: its cells are numbers, which hold no "</script"): before it the
// box the hover fills and the table's opening tag, after it the table's end and
// the page's script.
std::string point_table_opening();
std::string point_table_closing();
