#include "maps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <utility>

#include "error_maps.h"
#include "palette.h"
#include "precision_analysis.h"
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
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  for (const point_record& p : points) {
    image.at(p.i, p.j) = p.escape_round < lab::rounds_per_point ? round_colour(p.escape_round) : never_escapes_colour;
  }
  return image;
}

rgb_image precision_map(const std::vector<point_record>& points, int round) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  for (const point_record& p : points) image.at(p.i, p.j) = agreement_pixel(p.agree[round]);
  return image;
}

rgb_image lived_precision_map(const std::vector<point_record>& points) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  for (const point_record& p : points) image.at(p.i, p.j) = agreement_pixel(lived_minimum(p));
  return image;
}

rgb_image inside_precision_map(const std::vector<point_record>& points) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  for (const point_record& p : points) {
    bool inside = p.escape_round == lab::rounds_per_point && p.logged_rounds == lab::rounds_per_point;
    image.at(p.i, p.j) = inside ? agreement_pixel(p.agree[lab::rounds_per_point - 1]) : escaping_colour;
  }
  return image;
}

rgb call_colour(int c) {
  if (c == 0) return wrong_marker_colour;
  if (c == call_classes - 1) return exact_colour;
  return agreement_colour(c - 1);  // the scale's last colour from 10^top_digit_class on
}

rgb_image closest_call_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  std::vector<double> ratio(static_cast<std::size_t>(lab::grid_width) * lab::grid_height,
                            std::numeric_limits<double>::quiet_NaN());
  for (const round_detail& d : rounds) {
    double error = d.z2_error[format_double];
    if (d.agree[format_double] == agree_none) continue;
    double r = error == 0.0 ? std::numeric_limits<double>::infinity() : std::fabs(d.margin / error);
    double& at = ratio[static_cast<std::size_t>(d.j) * lab::grid_width + d.i];
    if (std::isnan(at) || r < at) at = r;
  }
  for (const point_record& p : points) {
    double r = ratio[static_cast<std::size_t>(p.j) * lab::grid_width + p.i];
    if (!std::isnan(r)) image.at(p.i, p.j) = call_colour(call_class(r));
  }
  return image;
}

rgb_image wrong_map(const std::vector<point_record>& points, int format) {
  rgb_image image = escape_map(points);
  for (rgb& c : image.pixels) c = faded(c);
  std::vector<const point_record*> wrong;
  for (const point_record& p : points) {
    if (p.format_escape_round[format] != p.escape_round) wrong.push_back(&p);
  }
  for (const point_record* p : wrong) ring(image, p->i, p->j);
  for (const point_record* p : wrong) {
    image.at(p->i, p->j) = p->escape_round < lab::rounds_per_point ? round_colour(p->escape_round) : never_escapes_colour;
  }
  return image;
}

std::vector<int> formats_escaping_wrongly(const std::vector<point_record>& points) {
  std::vector<int> out;
  for (int f : {format_float, format_long_double, format_binary128}) {
    bool wrong = std::any_of(points.begin(), points.end(),
                             [f](const point_record& p) { return p.format_escape_round[f] != p.escape_round; });
    if (wrong) out.push_back(f);
  }
  return out;
}

bool write_maps(const std::string& folder, const log_summary& log, std::string& error) {
  const std::vector<point_record>& points = log.points;
  // Each map is made and written on a thread of its own, in the order below.
  std::vector<std::pair<std::string, std::function<rgb_image()>>> maps = {
      {"escape_map.png", [&] { return escape_map(points); }},
      {"precision_map.png", [&] { return lived_precision_map(points); }},
      {"precision_inside.png", [&] { return inside_precision_map(points); }},
  };
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    maps.push_back({"precision_round_" + std::to_string(r) + ".png", [&points, r] { return precision_map(points, r); }});
  }
  maps.push_back({"closest_call_map.png", [&] { return closest_call_map(points, log.rounds); }});
  maps.push_back({"split_map.png", [&] { return split_map(points, log.rounds); }});
  maps.push_back({"bound_map.png", [&] { return bound_map(points, log.rounds); }});
  maps.push_back({"wrong_map.png", [&] { return wrong_map(points, format_double); }});
  for (int f : formats_escaping_wrongly(points)) {
    maps.push_back({std::string("wrong_map_") + format_file_names[f] + ".png", [&points, f] { return wrong_map(points, f); }});
  }
  std::vector<std::string> errors(maps.size());
  std::vector<std::future<bool>> written;
  for (std::size_t n = 0; n < maps.size(); ++n) {
    written.push_back(std::async(std::launch::async | std::launch::deferred, [&, n] {
      return write_png(folder + "/" + maps[n].first, maps[n].second(), errors[n]);
    }));
  }
  bool ok = true;
  for (std::size_t n = 0; n < maps.size(); ++n) {
    bool done = written[n].get();
    if (!done && ok) error = errors[n];
    ok = ok && done;
  }
  return ok;
}
