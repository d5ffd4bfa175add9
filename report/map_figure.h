#pragma once
// A grid map on the page, placed in the complex plane: the picture (one pixel
// per point, drawn `scale` screen pixels wide) inside a frame with Re and Im
// axes and their ticks, drawn as SVG beside it.
#include <string>

// The HTML of the map whose PNG is `data_uri`, `scale` screen pixels a point
// (2 for the large maps, 0.5 for the small multiples).
std::string map_figure(const std::string& data_uri, const std::string& alt, double scale);

// One sentence that says where the grid lies: its region, its pitch and how
// columns and rows map to Re c and Im c.
std::string grid_region_text();
