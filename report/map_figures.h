#pragma once
// The maps as figures of their own, for use outside the page: each map's PNG
// (one pixel per point) drawn by gnuplot in the complex plane, with Re and Im
// axes, a title and its legend.
#include <string>
#include <vector>

#include "map_extremes.h"
#include "report_data.h"

// Writes maps.gp into `folder` (which already holds the maps' PNG files, drawn
// from `log`) and runs it there on up to `processes` gnuplot processes to draw
// <map>_figure.png for each map (wrong_map_<format> for the formats that
// escape wrongly somewhere, and each round's map), each legend on its map's
// fitted scale and with its `marks`. False (with `error`) when gnuplot is
// missing or fails.
bool draw_map_figures(const std::string& folder, const log_summary& log, const map_marks& marks, int processes,
                      std::string& error);
