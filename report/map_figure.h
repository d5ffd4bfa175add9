#pragma once
// A grid map on the page, placed in the complex plane: the picture (one pixel
// per point, drawn `scale` screen pixels a point) inside a frame with Re and Im
// axes and their ticks, drawn as SVG over it with the points the map marks.
#include <string>
#include <vector>

#include "map_extremes.h"

// The part of the grid a figure shows: columns first_i to last_i and rows
// first_j to last_j, each included.
struct map_window {
  int first_i = 0, last_i = 0, first_j = 0, last_j = 0;
  int columns() const { return last_i - first_i + 1; }
  int rows() const { return last_j - first_j + 1; }
};

// The whole grid.
map_window whole_grid();

// The points whose pixels reach into the square |Re c|, |Im c| <= 2 round the
// disk |c| <= 2, outside which every point escapes in round 0.
map_window disk_window();

// The HTML of the map `name` whose PNG is `data_uri`, the part `window` of it
// at `scale` screen pixels a point (1 or more), with `marks` ringed and
// numbered in their order. The frame carries the window and the scale for the
// page's script, which names the point under the pointer.
std::string map_figure(const std::string& name, const std::string& data_uri, const std::string& alt, double scale,
                       const map_window& window, const std::vector<marked_point>& marks);

// One sentence that says where the grid lies: its region, its pitch and how
// columns and rows map to Re c and Im c.
std::string grid_region_text();
