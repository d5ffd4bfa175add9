/*
 * Builds one gnuplot script that redraws the finished map PNGs with axes and legends, and hands it
 * to run_gnuplot. The script opens with the shared settings of figure_setup; draw_map_figures then
 * appends one block per map, which figure makes from the picture, its legend entries and its
 * marks. The legends fit their scales again from the log instead of taking them from the pictures,
 * so views, colours and file names must stay in step with write_maps.
 */
#include "map_figures.h"

#include <cmath>
#include <utility>
#include <vector>

#include "charts.h"
#include "error_findings.h"
#include "error_maps.h"
#include "machine_formats.h"
#include "map_extremes.h"
#include "maps.h"
#include "palette.h"
#include "precision_analysis.h"
#include "report_data.h"
#include "report_stats.h"

namespace {

using legend = std::vector<std::pair<rgb, std::string>>;

// The grid's last column and row, in thousandths.
constexpr long last_x_thousandths = grid_x_min_thousandths + grid_pitch_thousandths * (lab::grid_width - 1);
constexpr long last_y_thousandths = grid_y_max_thousandths - grid_pitch_thousandths * (lab::grid_height - 1);

// Axes in the complex plane: each pixel's centre at its point, one pitch a
// pixel on both axes (the ranges reach half a pitch past the outer points).
std::string figure_setup() {
  // Half a pitch can be a fraction of a thousandth, so it is kept as an integer one decimal finer:
  // a pitch of 5 thousandths gives 25 ten-thousandths, or 0.0025.
  const long half = grid_pitch_thousandths * 5;  // in ten-thousandths
  // The size ratio of -1 gives both axes the same unit length, which keeps the pixels square. With
  // noenhanced, gnuplot prints key labels such as 10^3 as they stand instead of as superscripts.
  return "set terminal pngcairo size 1150,600 font \"Sans,10\"\nset size ratio -1\nset xrange [" +
         short_decimal(grid_x_min_thousandths * 10 - half, 4) + ":" + short_decimal(last_x_thousandths * 10 + half, 4) +
         "]\nset yrange [" + short_decimal(last_y_thousandths * 10 - half, 4) + ":" +
         short_decimal(grid_y_max_thousandths * 10 + half, 4) + "]\n" + R"gp(set xtics 1
set ytics 0.5
set xlabel "Re c"
set ylabel "Im c"
set key outside right top noenhanced
)gp";
}

// The image of a map's PNG placed on those axes.
std::string image_of(const std::string& png) {
  // gnuplot takes the origin as the centre of the lower left pixel, hence the first column with
  // the last row, and dx and dy as the distance between pixel centres.
  const std::string pitch = short_decimal(grid_pitch_thousandths);
  return "\"" + png + "\" binary filetype=png dx=" + pitch + " dy=" + pitch + " origin=(" +
         short_decimal(grid_x_min_thousandths) + "," + short_decimal(last_y_thousandths) + ") with rgbimage notitle";
}

// Each entry begins with a comma and a continued line because it follows the image in the same
// plot command; keyentry plots no data.
std::string keyentries(const legend& entries) {
  std::string s;
  for (const auto& [colour, label] : entries) {
    s += ", \\\n  keyentry with boxes fs solid border lc rgb \"#555555\" fc rgb \"" + css_colour(colour) +
         "\" title \"" + label + "\"";
  }
  return s;
}

// The map's marked points, ringed and numbered in their order.
std::string mark_labels(const std::vector<marked_point>& marks) {
  // Labels outlive a plot in gnuplot, so the marks of an earlier figure are cleared even when this
  // one has none.
  std::string s = "unset label\n";
  for (std::size_t n = 0; n < marks.size(); ++n) {
    const std::string rank = std::to_string(n + 1);
    // The rank, counted from 1, is both the label's tag and its text. Without front the image
    // would cover the mark.
    s += "set label " + rank + " \"" + rank + "\" at " + point_x(marks[n].i) + "," + point_y(marks[n].j) +
         " point pointtype 6 pointsize 1.6 lc rgb \"#e8112d\" offset 0.7,0.7 textcolor rgb \"#e8112d\" front\n";
  }
  return s;
}

std::string figure(const std::string& png, const std::string& title, const std::string& key_title,
                   const legend& entries, const std::vector<marked_point>& marks = {}) {
  // Drops the four characters of the extension: escape_map.png is drawn to escape_map_figure.png,
  // so the picture being read is not overwritten.
  std::string name = png.substr(0, png.size() - 4);
  return "set output \"" + name + "_figure.png\"\nset title \"" + title + "\" noenhanced\nset key title \"" +
         key_title + "\"\n" + mark_labels(marks) + "plot " + image_of(png) + keyentries(entries) + "\n";
}

legend escape_legend() {
  legend l;
  for (int r = 0; r < lab::rounds_per_point; ++r) l.push_back({round_colour(r), "round " + std::to_string(r)});
  l.push_back({never_escapes_colour, "never"});
  l.push_back({not_computed_colour, "not computed"});
  return l;
}

// The caller's other_colour must be the one precision_map gives to agree_none: escaping_colour for
// inside_view, round_not_logged_colour for the other views. The plus sign marks top_digit_class,
// into which digit_scale::fitted folds larger counts.
legend agreement_legend(const digit_scale& scale, const std::string& other, rgb other_colour) {
  legend l;
  for (int d = scale.fewest; d <= scale.most; ++d) {
    l.push_back({scale.colour(d), std::to_string(d) + (d == top_digit_class ? "+" : "")});
  }
  l.push_back({exact_colour, "exact"});
  l.push_back({other_colour, other});
  l.push_back({not_computed_colour, "not computed"});
  return l;
}

// The ramp's colour at each decade, and the colours outside it.
legend call_legend(const decade_scale& scale) {
  legend l{{wrong_marker_colour, "below 1"}};
  for (int k = scale.lo; k <= scale.hi; ++k) {
    // The scale is clamped at hi, so the last entry stands for larger values too: lo = 0 and hi =
    // 2 give 10^0, 10^1 and "10^2 and more".
    l.push_back({scale.colour(std::pow(10.0, k)), "10^" + std::to_string(k) + (k == scale.hi ? " and more" : "")});
  }
  l.push_back({exact_colour, "exact every round"});
  l.push_back({not_computed_colour, "not computed"});
  return l;
}

legend split_legend() {
  legend l;
  for (int k = 0; k < split_classes; ++k) l.push_back({split_colour(k), split_class_label(k)});
  l.push_back({not_computed_colour, "not compared"});
  return l;
}

legend wrong_legend(const std::string& format) {
  // The grey is what faded in maps.cpp makes of white: 128 + 255 / 4 is 191 in integers.
  return {{wrong_marker_colour, std::string("ring: ") + format + " escapes in another round"},
          {rgb{191, 191, 191}, "faded: the escape map"}};
}

}  // namespace

bool draw_map_figures(const std::string& folder, const log_summary& log, const map_marks& marks, int processes,
                      std::string& error) {
  const std::vector<point_record>& points = log.points;
  std::string script = figure_setup();
  script += figure("escape_map.png", "Exact escape round of each point (" + std::to_string(lab::grid_width) + " x " +
                                         std::to_string(lab::grid_height) + " points, pitch " +
                                         short_decimal(grid_pitch_thousandths) + ")",
                   "exact escape round", escape_legend());
  script += figure("precision_map.png", "Double's fewest agreement digits of |z|^2 over the rounds each point lived",
                   "digits",
                   agreement_legend(precision_scale(points, {lived_view}), "escaped in round 0", round_not_logged_colour),
                   marks.lived);
  script += figure("precision_inside.png",
                   "Round " + std::to_string(lab::rounds_per_point - 1) + " agreement digits of the points that never escape",
                   "digits",
                   agreement_legend(precision_scale(points, {inside_view}), "escapes in some round", escaping_colour),
                   marks.inside);
  script += figure("closest_call_map.png", "Closest call of double: smallest margin / error of each point's escape tests",
                   "margin / error", call_legend(closest_call_scale(closest_call_ratios(points, log.rounds))),
                   marks.closest);
  script += figure("split_map.png",
                   "|c's part| / |the arithmetic's part| of double's |z|^2 error, at each point's largest relative error",
                   "c / arithmetic", split_legend());
  script += figure("bound_map.png", "Double's smallest |margin| / running error bound over each point's escape tests",
                   "margin / bound", call_legend(decade_scale::fitted(margins_over_bound(points, log.rounds))));
  script += figure("wrong_map.png", "Points where double escapes in another round than the exact value", "",
                   wrong_legend("double"));
  // Double's figure is drawn above even when no point is wrong; these formats get one only where
  // write_maps made a picture for them.
  for (int f : formats_escaping_wrongly(points)) {
    script += figure(std::string("wrong_map_") + format_file_names[f] + ".png",
                     std::string("Points where ") + format_names[f] + " escapes in another round than the exact value",
                     "", wrong_legend(format_names[f]));
  }
  // One scale over the views of all rounds, as in write_maps, so a colour means the same digits in
  // each round's figure.
  const digit_scale rounds_scale = precision_scale(points, round_views());
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    script += figure("precision_round_" + std::to_string(r) + ".png",
                     "Double's agreement digits of |z|^2 at round " + std::to_string(r), "digits",
                     agreement_legend(rounds_scale, "escaped before the round", round_not_logged_colour),
                     marks.rounds[r]);
  }
  // A figure costs gnuplot about as much as starting: each gets a process of
  // its own while there are processors for them.
  return run_gnuplot(folder, "maps", script, processes, error);
}
