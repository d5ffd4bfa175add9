#include "map_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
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
  // %.10g drops trailing zeros, so a tick reads 1.5 or -2, and hides the last-digit noise of
  // binary fractions in coordinates.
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

// Where a mark's number is written: its baseline's left or right end (anchor)
// and the box it covers.
struct label_place {
  double x = 0, y = 0;
  bool right_anchored = false;
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The box a ring covers, as a taken place.
label_place ring_box(double x, double y) {
  label_place p;
  p.left = x - mark_radius, p.right = x + mark_radius, p.top = y - mark_radius, p.bottom = y + mark_radius;
  return p;
}

// The first of the places round a ring (right or left of it, level with its
// top, then its bottom, then a line further up and down) whose box meets no
// ring or number taken before and stays below the frame's top edge; above
// right when every place is taken.
label_place place_label(double x, double y, int rank, const std::vector<label_place>& taken) {
  const double width = 7.5 * std::to_string(rank).size() + 4, height = 11, gap = mark_radius + 1;
  const double rows[] = {-mark_radius, mark_radius + height, -mark_radius - height, mark_radius + 2 * height,
                         -mark_radius - 2 * height, mark_radius + 3 * height};
  label_place first;
  for (double dy : rows) {
    for (double dx : {gap, -gap}) {
      label_place p;
      p.x = x + dx;
      p.y = y + dy;
      p.right_anchored = dx < 0;
      p.left = p.right_anchored ? p.x - width : p.x;
      p.right = p.left + width;
      p.top = p.y - height;
      p.bottom = p.y;
      if (dy == rows[0] && dx > 0) first = p;
      bool meets = p.top < margin_top;
      for (const label_place& t : taken) {
        meets = meets || (p.left < t.right && t.left < p.right && p.top < t.bottom && t.top < p.bottom);
      }
      if (!meets) return p;
    }
  }
  return first;
}

// A ring and the number of a marked point, with what the mark stands for.
std::string mark(const marked_point& m, int rank, double x, double y, const label_place& label) {
  const std::string cx = number(x), cy = number(y), r = std::to_string(mark_radius);
  return "<g class=\"extreme\" data-i=\"" + std::to_string(m.i) + "\" data-j=\"" + std::to_string(m.j) +
         "\" data-rank=\"" + std::to_string(rank) + "\"><title>" + std::to_string(rank) + ": (" + std::to_string(m.i) +
         ", " + std::to_string(m.j) + ") " + html_escape(m.figure) + "</title><circle cx=\"" + cx + "\" cy=\"" + cy +
         "\" r=\"" + r + "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"3.5\"/><circle cx=\"" + cx + "\" cy=\"" +
         cy + "\" r=\"" + r + "\" fill=\"none\" stroke=\"" + mark_colour + "\" stroke-width=\"1.5\"/><text x=\"" +
         number(label.x) + "\" y=\"" + number(label.y) + "\"" + (label.right_anchored ? " text-anchor=\"end\"" : "") +
         " class=\"mark\" fill=\"" + mark_colour + "\">" + std::to_string(rank) + "</text></g>";
}

// The circle |c| = 2 on a window's frame.
std::string disk_outline(double scale, const map_window& w) {
  return "<circle cx=\"" + number(screen_x(0, scale, w)) + "\" cy=\"" + number(screen_y(0, scale, w)) + "\" r=\"" +
         number(2 / pitch() * scale) +
         "\" fill=\"none\" stroke=\"#fff\" stroke-opacity=\"0.8\" stroke-dasharray=\"4 4\"/>";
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
  w.last_i = static_cast<int>(
      std::min<long>(lab::grid_width - 1, ceil_div(two - grid_x_min_thousandths, grid_pitch_thousandths)));
  w.first_j = static_cast<int>(std::max(0L, floor_div(grid_y_max_thousandths - two, grid_pitch_thousandths)));
  w.last_j = static_cast<int>(
      std::min<long>(lab::grid_height - 1, ceil_div(grid_y_max_thousandths + two, grid_pitch_thousandths)));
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
  // The rings first, so that no number covers one.
  std::vector<label_place> taken;
  std::vector<std::pair<double, double>> centre(marks.size());
  std::vector<bool> shown(marks.size());
  for (std::size_t n = 0; n < marks.size(); ++n) {
    const marked_point& m = marks[n];
    shown[n] = m.i >= wd.first_i && m.i <= wd.last_i && m.j >= wd.first_j && m.j <= wd.last_j;
    centre[n] = {margin_left + (m.i - wd.first_i + 0.5) * scale, margin_top + (m.j - wd.first_j + 0.5) * scale};
    if (shown[n]) taken.push_back(ring_box(centre[n].first, centre[n].second));
  }
  for (std::size_t n = 0; n < marks.size(); ++n) {
    if (!shown[n]) continue;
    int rank = static_cast<int>(n + 1);
    taken.push_back(place_label(centre[n].first, centre[n].second, rank, taken));
    s += mark(marks[n], rank, centre[n].first, centre[n].second, taken.back());
  }
  s += "<text class=\"axis re\" x=\"" + std::to_string(margin_left + w / 2) + "\" y=\"" +
       std::to_string(total_h - 4) + "\" text-anchor=\"middle\">Re c</text>";
  s += "<text class=\"axis im\" x=\"12\" y=\"" + std::to_string(margin_top + h / 2) +
       "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + std::to_string(margin_top + h / 2) +
       ")\">Im c</text></svg></div>";
  return s;
}
