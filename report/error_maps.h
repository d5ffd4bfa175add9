#pragma once
// The maps of the errors themselves, one pixel per grid point, on the report's
// existing colour scales.
#include <string>
#include <vector>

#include "png_image.h"
#include "report_data.h"

// Each point coloured by the class of |c's part| / |the arithmetic's part| of
// double's |z|² error (split_class) in the round of its largest relative error.
rgb_image split_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds);

// Each point coloured by its smallest |double's margin| / bound over its escape
// tests, on the closest-call scale: below 1 (magenta) the bound does not decide.
rgb_image bound_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds);

// The colour of a split class.
rgb split_colour(int k);
