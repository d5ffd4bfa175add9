/*
 * Builds the HTML around the report's maps as strings: picture pairs, legends, lists of marks and
 * the two ends of the point table. The legends take their colours from the same palette and scale
 * functions that the maps are described with, so a change there shows here too. The point table's
 * opening and closing are two halves of one piece of markup: the CSV rows go between them, and the
 * closing also starts the page's script.
 */
#include "page_maps.h"

#include <cstdio>

#include "error_findings.h"
#include "error_maps.h"
#include "html_page.h"
#include "map_figure.h"
#include "page_script.h"
#include "palette.h"
#include "report_data.h"

namespace {

// The closest-call legend's ramp, in screen pixels.
constexpr int ramp_width = 420, ramp_height = 14, ramp_left = 24, ramp_stops = 24;

// The label is escaped here, so callers pass plain text, not markup.
std::string swatch(rgb c, const std::string& label) {
  return "<span class=\"sw\" style=\"background:" + css_colour(c) + "\"></span>" + html_escape(label);
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

std::string map_pair(const std::string& name, const std::string& data_uri, const std::string& alt, double disk_scale,
                     const std::vector<marked_point>& marks) {
  // Both figures show the same PNG with the same marks; only the window, the scale and the alt
  // text differ.
  return "<div class=\"maps\">" + map_figure(name, data_uri, alt, 1.0, whole_grid(), marks) +
         map_figure(name, data_uri, alt + ", |c| \u2264 2", disk_scale, disk_window(), marks) + "</div>";
}

std::string escape_legend() {
  std::string s = "<p class=\"legend\">";
  for (int r = 0; r < lab::rounds_per_point; ++r) s += swatch(round_colour(r), "round " + std::to_string(r));
  return s + swatch(never_escapes_colour, "never") + swatch(not_computed_colour, "not computed") + "</p>\n";
}

std::string digit_legend(const digit_scale& scale, const std::string& other, rgb other_colour) {
  std::string s = "<p class=\"legend\">digits:";
  for (int d = scale.fewest; d <= scale.most; ++d) {
    // The last possible class holds that many digits or more, hence the plus sign: 18 reads "18+".
    // A scale that ends lower gets no plus.
    s += swatch(scale.colour(d), std::to_string(d) + (d == top_digit_class ? "+" : ""));
  }
  return s + swatch(exact_colour, "exact") + swatch(other_colour, other) + swatch(not_computed_colour, "not computed") +
         "</p>\n";
}

std::string call_legend(const decade_scale& scale, const std::string& what, const std::string& below_one) {
  // The tick places divide by this, so the scale has to span at least one decade.
  const int decades = scale.hi - scale.lo;
  std::string s = "<p class=\"legend\">" + html_escape(what) + ":</p>\n<svg class=\"ramp\" width=\"" +
                  std::to_string(ramp_width + 3 * ramp_left) + "\" height=\"" + std::to_string(ramp_height + 26) +
                  "\" font-size=\"11\"><defs><linearGradient id=\"call-ramp\">";
  // Both ends are included, which makes 25 stops for 24 steps; between them the browser blends
  // linearly.
  for (int n = 0; n <= ramp_stops; ++n) {
    double t = static_cast<double>(n) / ramp_stops;
    s += "<stop offset=\"" + number(t) + "\" stop-color=\"" + css_colour(ramp_colour(t)) + "\"/>";
  }
  s += "</linearGradient></defs><rect x=\"" + std::to_string(ramp_left) + "\" y=\"0\" width=\"" +
       std::to_string(ramp_width) + "\" height=\"" + std::to_string(ramp_height) +
       "\" fill=\"url(#call-ramp)\" stroke=\"#555\"/>";
  for (int k = scale.lo; k <= scale.hi; ++k) {
    // With lo 0 and hi 6, the tick of 10^3 stands at 24 + 3/6 * 420 = 234 pixels.
    std::string x = number(ramp_left + static_cast<double>(k - scale.lo) / decades * ramp_width);
    s += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + std::to_string(ramp_height) + "\" y2=\"" +
         std::to_string(ramp_height + 4) + "\" stroke=\"#555\"/><text class=\"decade\" x=\"" + x + "\" y=\"" +
         std::to_string(ramp_height + 20) + "\" text-anchor=\"middle\">10<tspan dy=\"-5\" font-size=\"9\">" +
         std::to_string(k) + "</tspan>" + (k == scale.hi ? std::string(" and more") : std::string()) + "</text>";
  }
  s += "</svg>\n<p class=\"legend\">" + swatch(wrong_marker_colour, below_one) +
       swatch(exact_colour, "exact every round") + swatch(not_computed_colour, "not computed") + "</p>\n";
  return s;
}

std::string split_legend() {
  std::string s = "<p class=\"legend\">";
  for (int k = 0; k < split_classes; ++k) s += swatch(split_colour(k), split_class_label(k));
  return s + swatch(not_computed_colour, "not compared") + "</p>\n";
}

std::string marks_list(const std::vector<marked_point>& marks, const std::string& what) {
  if (marks.empty()) return {};
  std::string s = "<p class=\"marks\">Ringed and numbered, " + html_escape(what) + ":";
  for (std::size_t n = 0; n < marks.size(); ++n) {
    const marked_point& m = marks[n];
    // Numbers start at 1 in the order of the vector, and the semicolon goes before every entry but
    // the first.
    s += std::string(n ? ";" : "") + " <b>" + std::to_string(n + 1) + "</b> (" + std::to_string(m.i) + ", " +
         std::to_string(m.j) + ") " + html_escape(m.figure);
  }
  return s + ".</p>\n";
}

std::string point_table_opening() {
  // A script element of type text/csv is neither run nor displayed. data-never carries the escape
  // round that the page's script words as "never".
  return "<div id=\"point-hover\" class=\"hover\" hidden></div>\n<script type=\"text/csv\" id=\"point-table\" "
         "data-never=\"" + std::to_string(lab::rounds_per_point) + "\">\n";
}

// The script looks up its elements as it runs, so this must come after the maps, the hover box and
// the table.
std::string point_table_closing() { return std::string("</script>\n<script>") + page_script + "</script>\n"; }
