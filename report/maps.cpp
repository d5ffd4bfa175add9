/*
 * Paints maps with one pixel per grid point and writes them as PNG files. A point absent from the
 * log keeps not_computed_colour in escape_map, precision_map and closest_call_map, which set only
 * the pixels of points they have a value for. What a precision view shows is decided in
 * shown_digits, which feeds both the scale and the picture. write_maps first collects the maps as
 * tasks, then starts them, then waits for them all.
 */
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

// The colour mixed three parts to one with grey, as a background.
rgb faded(rgb c) {
  // A channel of 0 becomes 128 and one of 255 becomes 191, so the sum fits the byte.
  auto f = [](std::uint8_t v) { return static_cast<std::uint8_t>(128 + v / 4); };
  return {f(c.r), f(c.g), f(c.b)};
}

// A square ring of radius 2 round (x, y), clipped to the picture.
void ring(rgb_image& image, int x, int y) {
  // Each d sets one pixel on each side of a 5 by 5 square and leaves the inside alone. Pixels are
  // clipped one by one, so a point at the border still gets part of its ring.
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
    // An escape_round equal to rounds_per_point means that the point escaped in no round.
    image.at(p.i, p.j) = p.escape_round < lab::rounds_per_point ? round_colour(p.escape_round) : never_escapes_colour;
  }
  return image;
}

int shown_digits(const point_record& p, int view) {
  if (view == lived_view) return lived_minimum(p);
  if (view == inside_view) {
    // A point that never escapes but has fewer logged rounds counts as agree_none, and its last
    // round is not read.
    bool inside = p.escape_round == lab::rounds_per_point && p.logged_rounds == lab::rounds_per_point;
    return inside ? p.agree[lab::rounds_per_point - 1] : agree_none;
  }
  return p.agree[view];
}

std::vector<int> round_views() {
  std::vector<int> views;
  for (int r = 0; r < lab::rounds_per_point; ++r) views.push_back(r);
  return views;
}

digit_scale precision_scale(const std::vector<point_record>& points, const std::vector<int>& views) {
  std::vector<int> digits;
  digits.reserve(points.size() * views.size());
  for (int view : views) {
    for (const point_record& p : points) digits.push_back(shown_digits(p, view));
  }
  return digit_scale::fitted(digits);
}

rgb_image precision_map(const std::vector<point_record>& points, int view, const digit_scale& scale) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  const rgb left_out = view == inside_view ? escaping_colour : round_not_logged_colour;
  for (const point_record& p : points) {
    int d = shown_digits(p, view);
    // The two special values are tested first, because scale.colour would clamp them into an
    // ordinary class.
    image.at(p.i, p.j) = d == agree_none ? left_out : d == agree_exact ? exact_colour : scale.colour(d);
  }
  return image;
}

std::vector<double> closest_call_ratios(const std::vector<point_record>& points,
                                        const std::vector<round_detail>& rounds) {
  std::vector<double> out(points.size(), std::numeric_limits<double>::quiet_NaN());
  std::size_t next = 0;
  for (std::size_t n = 0; n < points.size(); ++n) {
    // next only moves forward, so rounds must be grouped by point and follow the order of points.
    // A point without records keeps NaN; a record that matches no point in its turn would stop the
    // walk and leave the later points NaN.
    for (; next < rounds.size() && rounds[next].i == points[n].i && rounds[next].j == points[n].j; ++next) {
      const round_detail& d = rounds[next];
      if (d.agree[format_double] == agree_none) continue;
      double r = escape_call_ratio(d, format_double);
      // Keeps the smallest ratio: 40, 7 and 12 leave 7. The NaN test lets the first ratio in,
      // since a comparison with NaN is false.
      if (std::isnan(out[n]) || r < out[n]) out[n] = r;
    }
  }
  return out;
}

decade_scale closest_call_scale(const std::vector<double>& ratios) { return decade_scale::fitted(ratios); }

rgb_image closest_call_map(const std::vector<point_record>& points, const std::vector<round_detail>& rounds) {
  rgb_image image(lab::grid_width, lab::grid_height, not_computed_colour);
  std::vector<double> ratios = closest_call_ratios(points, rounds);
  decade_scale scale = closest_call_scale(ratios);
  for (std::size_t n = 0; n < points.size(); ++n) {
    double r = ratios[n];
    if (std::isnan(r)) continue;
    // The minimum is infinite only if each ratio counted was. It is caught before the scale, which
    // would clamp it to the top colour.
    image.at(points[n].i, points[n].j) = r < 1.0 ? wrong_marker_colour : std::isinf(r) ? exact_colour : scale.colour(r);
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
  // A second pass after all the rings, since a wrong point within two pixels of another could
  // otherwise lose its own pixel to the neighbour's ring.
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
      {"precision_map.png", [&] { return precision_map(points, lived_view, precision_scale(points, {lived_view})); }},
      {"precision_inside.png",
       [&] { return precision_map(points, inside_view, precision_scale(points, {inside_view})); }},
  };
  // The rounds share one scale, so that their small multiples compare.
  const digit_scale rounds_scale = precision_scale(points, round_views());
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    // r is captured by value because the task runs after the loop has moved on; rounds_scale
    // outlives the tasks and can be shared by reference.
    maps.push_back({"precision_round_" + std::to_string(r) + ".png",
                    [&points, &rounds_scale, r] { return precision_map(points, r, rounds_scale); }});
  }
  maps.push_back({"closest_call_map.png", [&] { return closest_call_map(points, log.rounds); }});
  maps.push_back({"split_map.png", [&] { return split_map(points, log.rounds); }});
  maps.push_back({"bound_map.png", [&] { return bound_map(points, log.rounds); }});
  maps.push_back({"wrong_map.png", [&] { return wrong_map(points, format_double); }});
  for (int f : formats_escaping_wrongly(points)) {
    maps.push_back({std::string("wrong_map_") + format_file_names[f] + ".png", [&points, f] { return wrong_map(points, f); }});
  }
  // Sized before a task starts, so that each task writes a string of its own without a lock.
  std::vector<std::string> errors(maps.size());
  std::vector<std::future<bool>> written;
  for (std::size_t n = 0; n < maps.size(); ++n) {
    // With both policies allowed, the library may run a task on a thread or put it off until get
    // is called below.
    written.push_back(std::async(std::launch::async | std::launch::deferred, [&, n] {
      return write_png(folder + "/" + maps[n].first, maps[n].second(), errors[n]);
    }));
  }
  bool ok = true;
  for (std::size_t n = 0; n < maps.size(); ++n) {
    // get is called for each task even after a failure, as a task that was put off would otherwise
    // not run; error takes the message of the first failure in list order.
    bool done = written[n].get();
    if (!done && ok) error = errors[n];
    ok = ok && done;
  }
  return ok;
}
