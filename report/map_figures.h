#pragma once
// The maps as figures of their own, for use outside the page: each map's PNG
// (one pixel per point) drawn by gnuplot in the complex plane, with Re and Im
// axes, a title and its legend.
#include <string>
#include <vector>

// Writes maps_1.gp and maps_2.gp into `folder` (which already holds the maps'
// PNG files) and runs gnuplot on both there to draw <map>_figure.png for each
// map (wrong_map_<format> for the formats listed) and one figure of the ten
// round maps. False (with `error`) when gnuplot is missing or fails.
bool draw_map_figures(const std::string& folder, const std::vector<int>& wrong_formats, std::string& error);
