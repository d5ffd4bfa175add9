#include "map_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "html_page.h"
#include "report_data.h"
#include "report_stats.h"

namespace {

// Room for the tick labels and the axis names round the picture.
constexpr int margin_left = 58, margin_top = 8, margin_right = 12, margin_bottom = 40;

// The marks: a ring of this radius (screen pixels) and its number beside it.
constexpr int mark_radius = 6;
const char* const mark_colour = "#e8112d";

double x_min() { return grid_x_min_thousandths / 1000.0; }
double y_max() { return grid_y_max_thousandths / 1000.0; }
double pitch() { return grid_pitch_thousandths / 1000.0; }

// Screen position of Re c = x and Im c = y in a window: the centre of the grid
// point there.
double screen_x(double x, double scale, const map_window& w) {
  return margin_left + ((x - x_min()) / pitch() - w.first_i + 0.5) * scale;
}
double screen_y(double y, double scale, const map_window& w) {
  return margin_top + ((y_max() - y) / pitch() - w.first_j + 0.5) * scale;
}

// a / b rounded down and up, for b > 0.
long floor_div(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long ceil_div(long a, long b) { return -floor_div(-a, b); }

// text with its leading hyphen written as the minus sign.
std::string with_minus_sign(const std::string& text) {
  return !text.empty() && text[0] == '-' ? "\u2212" + text.substr(1) : text;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The tick values from `first` by `step` that lie on the picture between the
// outer points lo and hi (which reaches half a pitch past them).
std::vector<double> ticks(double lo, double hi, double first, double step) {
  const double reach = pitch() / 2 - 1e-9;
  std::vector<double> out;
  for (double v = first; v <= hi + reach; v += step) {
    if (v >= lo - reach) out.push_back(std::round(v / step) * step);
  }
  return out;
}

// A ring and the number of a marked point, with what the mark stands for; the
// number goes above right of its ring, below right where the frame's top
// edge would cut it.
std::string mark(const marked_point& m, int rank, double x, double y) {
  const double label_y = y - mark_radius < margin_top + 12 ? y + mark_radius + 10 : y - mark_radius;
  const std::string cx = number(x), cy = number(y), r = std::to_string(mark_radius);
  return "<g class=\"extreme\" data-i=\"" + std::to_string(m.i) + "\" data-j=\"" + std::to_string(m.j) +
         "\" data-rank=\"" + std::to_string(rank) + "\"><title>" + std::to_string(rank) + ": (" + std::to_string(m.i) +
         ", " + std::to_string(m.j) + ") " + html_escape(m.figure) + "</title><circle cx=\"" + cx + "\" cy=\"" + cy +
         "\" r=\"" + r + "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"3.5\"/><circle cx=\"" + cx + "\" cy=\"" +
         cy + "\" r=\"" + r + "\" fill=\"none\" stroke=\"" + mark_colour + "\" stroke-width=\"1.5\"/><text x=\"" +
         number(x + mark_radius + 1) + "\" y=\"" + number(label_y) + "\" class=\"mark\" fill=\"" + mark_colour +
         "\">" + std::to_string(rank) + "</text></g>";
}

// The circle |c| = 2 on a window's frame.
std::string disk_outline(double scale, const map_window& w) {
  return "<circle cx=\"" + number(screen_x(0, scale, w)) + "\" cy=\"" + number(screen_y(0, scale, w)) + "\" r=\"" +
         number(2 / pitch() * scale) + "\" fill=\"none\" stroke=\"#fff\" stroke-opacity=\"0.8\" stroke-dasharray=\"4 4\"/>";
}

}  // namespace

std::string grid_region_text() {
  const std::string pitch = short_decimal(grid_pitch_thousandths);
  const std::string last_x = point_x(lab::grid_width - 1), last_y = point_y(lab::grid_height - 1);
  return "Grid: " + std::to_string(lab::grid_width) + " \u00d7 " + std::to_string(lab::grid_height) + " points, pitch " +
         pitch + " on both axes; column i at Re c = " + with_minus_sign(short_decimal(grid_x_min_thousandths)) +
         " + " + pitch + "\u00a0i (i = 0 to " + std::to_string(lab::grid_width - 1) + ": " +
         with_minus_sign(point_x(0)) + " to " + last_x + "), row j at Im c = " +
         short_decimal(grid_y_max_thousandths) + " \u2212 " + pitch + "\u00a0j (j = 0 to " +
         std::to_string(lab::grid_height - 1) + ": " + point_y(0) + " down to " + last_y + "). One pixel per point.";
}

map_window whole_grid() { return {0, lab::grid_width - 1, 0, lab::grid_height - 1}; }

map_window disk_window() {
  const long two = 2000;
  map_window w;
  w.first_i = static_cast<int>(std::max(0L, floor_div(-two - grid_x_min_thousandths, grid_pitch_thousandths)));
  w.last_i = static_cast<int>(std::min<long>(lab::grid_width - 1, ceil_div(two - grid_x_min_thousandths, grid_pitch_thousandths)));
  w.first_j = static_cast<int>(std::max(0L, floor_div(grid_y_max_thousandths - two, grid_pitch_thousandths)));
  w.last_j = static_cast<int>(std::min<long>(lab::grid_height - 1, ceil_div(grid_y_max_thousandths + two, grid_pitch_thousandths)));
  return w;
}

std::string map_figure(const std::string& name, const std::string& data_uri, const std::string& alt, double scale,
                       const map_window& window, const std::vector<marked_point>& marks) {
  const map_window& wd = window;
  int w = static_cast<int>(wd.columns() * scale), h = static_cast<int>(wd.rows() * scale);
  int total_w = margin_left + w + margin_right, total_h = margin_top + h + margin_bottom;
  double x_first = x_min() + pitch() * wd.first_i, x_last = x_min() + pitch() * wd.last_i;
  double y_first = y_max() - pitch() * wd.first_j, y_last = y_max() - pitch() * wd.last_j;
  std::string s = "<div class=\"plot\" data-map=\"" + html_escape(name) + "\" data-scale=\"" + number(scale) +
                  "\" data-i0=\"" + std::to_string(wd.first_i) + "\" data-i1=\"" + std::to_string(wd.last_i) +
                  "\" data-j0=\"" + std::to_string(wd.first_j) + "\" data-j1=\"" + std::to_string(wd.last_j) +
                  "\" style=\"width:" + std::to_string(total_w) + "px;height:" + std::to_string(total_h) + "px\">";
  // The window of the picture: the whole picture at its scale, shifted and clipped.
  s += "<div class=\"clip\" style=\"left:" + std::to_string(margin_left) + "px;top:" + std::to_string(margin_top) +
       "px;width:" + std::to_string(w) + "px;height:" + std::to_string(h) + "px\">";
  s += "<img class=\"gridmap\" alt=\"" + html_escape(alt) + "\" style=\"left:" + number(-wd.first_i * scale) +
       "px;top:" + number(-wd.first_j * scale) + "px;width:" + number(lab::grid_width * scale) + "px;height:" +
       number(lab::grid_height * scale) + "px\" src=\"" + data_uri + "\"></div>";
  s += "<svg class=\"axes\" width=\"" + std::to_string(total_w) + "\" height=\"" + std::to_string(total_h) +
       "\" font-size=\"12\">";
  s += "<rect x=\"" + std::to_string(margin_left) + "\" y=\"" + std::to_string(margin_top) + "\" width=\"" +
       std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"none\" stroke=\"#444\"/>";
  bool whole = wd.columns() == lab::grid_width;
  if (!whole) s += disk_outline(scale, wd);
  int bottom = margin_top + h;
  for (double x : ticks(x_first, x_last, -2.0, 1.0)) {
    std::string px = number(screen_x(x, scale, wd));
    s += "<line x1=\"" + px + "\" x2=\"" + px + "\" y1=\"" + std::to_string(bottom) + "\" y2=\"" +
         std::to_string(bottom + 5) + "\" stroke=\"#444\"/><text class=\"tick re\" x=\"" + px + "\" y=\"" +
         std::to_string(bottom + 17) + "\" text-anchor=\"middle\">" + number(x) + "</text>";
  }
  for (double y : ticks(y_last, y_first, -1.5, 0.5)) {
    std::string py = number(screen_y(y, scale, wd));
    s += "<line x1=\"" + std::to_string(margin_left - 5) + "\" x2=\"" + std::to_string(margin_left) + "\" y1=\"" +
         py + "\" y2=\"" + py + "\" stroke=\"#444\"/><text class=\"tick im\" x=\"" +
         std::to_string(margin_left - 8) + "\" y=\"" + py + "\" dy=\"0.35em\" text-anchor=\"end\">" + number(y) +
         "</text>";
  }
  for (std::size_t n = 0; n < marks.size(); ++n) {
    const marked_point& m = marks[n];
    if (m.i < wd.first_i || m.i > wd.last_i || m.j < wd.first_j || m.j > wd.last_j) continue;
    s += mark(m, static_cast<int>(n + 1), margin_left + (m.i - wd.first_i + 0.5) * scale,
              margin_top + (m.j - wd.first_j + 0.5) * scale);
  }
  s += "<text class=\"axis re\" x=\"" + std::to_string(margin_left + w / 2) + "\" y=\"" +
       std::to_string(total_h - 4) + "\" text-anchor=\"middle\">Re c</text>";
  s += "<text class=\"axis im\" x=\"12\" y=\"" + std::to_string(margin_top + h / 2) +
       "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + std::to_string(margin_top + h / 2) +
       ")\">Im c</text></svg></div>";
  return s;
}
