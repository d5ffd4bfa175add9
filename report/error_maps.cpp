/*
 * Turns the error split and the margin over the running bound into pictures, one pixel per point
 * record. Both go through per_point_errors, whose result is read by the same index as `points`; a
 * point not compared keeps not_computed_colour in the pictures and NaN in the list of margins.
 */
#include "error_maps.h"

#include <cmath>

#include "error_findings.h"
#include "map_scale.h"
#include "maps.h"
#include "palette.h"
#include "precision_analysis.h"

// The last two classes have colours of their own, so the ramp covers k = 0 to split_classes - 3,
// its ends at 0.0 and 1.0.
rgb split_colour(int k) {
  if (k == split_classes - 1) return exact_colour;
  if (k == split_classes - 2) return c_only_colour;
  return ramp_colour(static_cast<double>(k) / (split_classes - 3));
}

rgb_image split_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  std::vector<point_errors> errors = per_point_errors(points, rounds);
  for (std::size_t n = 0; n < points.size(); ++n) {
    const point_errors& e = errors[n];
    if (!e.compared) continue;
    int k = std::isnan(e.c_to_arithmetic) ? split_classes - 1
            : std::isinf(e.c_to_arithmetic) ? split_classes - 2
                                            : split_class(e.c_to_arithmetic, 1.0);
    image.at(points[n].i, points[n].j) = split_colour(k);
  }
  return image;
}

std::vector<double> margins_over_bound(const std::vector<point_record>& points, const std::vector<round_detail>& rounds) {
  std::vector<point_errors> errors = per_point_errors(points, rounds);
  std::vector<double> out(points.size(), std::nan(""));
  for (std::size_t n = 0; n < points.size(); ++n) {
    if (errors[n].compared) out[n] = errors[n].margin_bound_min;
  }
  return out;
}

rgb_image bound_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  std::vector<double> margins = margins_over_bound(points, rounds);
  decade_scale scale = decade_scale::fitted(margins);
  for (std::size_t n = 0; n < points.size(); ++n) {
    double m = margins[n];
    if (std::isnan(m)) continue;
    // NaN was skipped above, as it fails both tests here and would reach the scale.
    image.at(points[n].i, points[n].j) = m < 1.0 ? wrong_marker_colour : std::isinf(m) ? exact_colour : scale.colour(m);
  }
  return image;
}
