#pragma once
// The maps of the errors themselves, one pixel per grid point: the split on the
// ordered ramp by class, margin over bound on a scale fitted to its decades.
#include <string>
#include <vector>

#include "png_image.h"
#include "report_data.h"

// Each point coloured by the class of |c's part| / |the arithmetic's part| of
// double's |z|² error (split_class) in the round of its largest relative error.
rgb_image split_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds);

// Each point's smallest |double's margin| / running bound over its escape tests,
// in walk order (NaN where no round was compared).
std::vector<double> margins_over_bound(const std::vector<point_record>& points, const std::vector<round_detail>& rounds);

// Each point coloured by that figure on a scale fitted to its decades: below 1
// (magenta) the bound does not decide.
rgb_image bound_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds);

// The colour of a split class.
rgb split_colour(int k);
