#include "maps.h"

#include "palette.h"
#include "report_stats.h"

namespace {

// The colour of an agreement count, or of a round not logged.
rgb agreement_pixel(int digits) {
  if (digits == agree_none) return round_not_logged_colour;
  if (digits == agree_exact) return exact_colour;
  return agreement_colour(digits);
}

// The colour mixed three parts to one with grey, as a background.
rgb faded(rgb c) {
  auto f = [](std::uint8_t v) { return static_cast<std::uint8_t>(128 + v / 4); };
  return {f(c.r), f(c.g), f(c.b)};
}

// A square ring of radius 2 round (x, y), clipped to the picture.
void ring(rgb_image& image, int x, int y) {
  for (int d = -2; d <= 2; ++d) {
    const int pts[4][2] = {{x + d, y - 2}, {x + d, y + 2}, {x - 2, y + d}, {x + 2, y + d}};
    for (const auto& p : pts) {
      if (p[0] >= 0 && p[0] < image.width && p[1] >= 0 && p[1] < image.height) {
        image.at(p[0], p[1]) = wrong_marker_colour;
      }
    }
  }
}

}  // namespace

rgb_image escape_map(const std::vector<point_record>& points) {
  rgb_image image(grid_width, grid_height, not_computed_colour);
  for (const point_record& p : points) {
    image.at(p.i, p.j) = p.escape_round < rounds_per_point ? round_colour(p.escape_round) : never_escapes_colour;
  }
  return image;
}

rgb_image precision_map(const std::vector<point_record>& points, int round) {
  rgb_image image(grid_width, grid_height, not_computed_colour);
  for (const point_record& p : points) {
    image.at(p.i, p.j) = agreement_pixel(round < 0 ? last_agreement(p) : p.agree[round]);
  }
  return image;
}

rgb_image wrong_map(const std::vector<point_record>& points) {
  rgb_image image = escape_map(points);
  for (rgb& c : image.pixels) c = faded(c);
  for (const point_record& p : wrong_points(points)) ring(image, p.i, p.j);
  for (const point_record& p : wrong_points(points)) {
    image.at(p.i, p.j) = p.escape_round < rounds_per_point ? round_colour(p.escape_round) : never_escapes_colour;
  }
  return image;
}

bool write_maps(const std::string& folder, const std::vector<point_record>& points, std::string& error) {
  if (!write_png(folder + "/escape_map.png", escape_map(points), error)) return false;
  if (!write_png(folder + "/precision_map.png", precision_map(points, -1), error)) return false;
  for (int r = 0; r < rounds_per_point; ++r) {
    std::string name = folder + "/precision_round_" + std::to_string(r) + ".png";
    if (!write_png(name, precision_map(points, r), error)) return false;
  }
  return write_png(folder + "/wrong_map.png", wrong_map(points), error);
}
