#include "error_maps.h"

#include <cmath>

#include "error_findings.h"
#include "maps.h"
#include "palette.h"
#include "precision_analysis.h"

rgb split_colour(int k) {
  if (k == split_classes - 1) return exact_colour;
  if (k == split_classes - 2) return agreement_colour(split_classes - 2);
  return agreement_colour(k);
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

rgb_image bound_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  std::vector<point_errors> errors = per_point_errors(points, rounds);
  for (std::size_t n = 0; n < points.size(); ++n) {
    if (errors[n].compared) image.at(points[n].i, points[n].j) = call_colour(call_class(errors[n].margin_bound_min));
  }
  return image;
}
