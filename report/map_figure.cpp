#include "map_figure.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "html_page.h"
#include "report_data.h"
#include "report_stats.h"

namespace {

// Room for the tick labels and the axis names round the picture.
constexpr int margin_left = 58, margin_top = 8, margin_right = 12, margin_bottom = 40;

double x_min() { return grid_x_min_thousandths / 1000.0; }
double y_max() { return grid_y_max_thousandths / 1000.0; }
double pitch() { return grid_pitch_thousandths / 1000.0; }

// Screen position of Re c = x and Im c = y: the centre of the grid point there.
double screen_x(double x, double scale) { return margin_left + ((x - x_min()) / pitch() + 0.5) * scale; }
double screen_y(double y, double scale) { return margin_top + ((y_max() - y) / pitch() + 0.5) * scale; }

// text with its leading hyphen written as the minus sign.
std::string with_minus_sign(const std::string& text) {
  return !text.empty() && text[0] == '-' ? "\u2212" + text.substr(1) : text;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The tick values from `first` by `step` that lie on the grid between lo and hi.
std::vector<double> ticks(double lo, double hi, double first, double step) {
  std::vector<double> out;
  for (double v = first; v <= hi + 1e-9; v += step) {
    if (v >= lo - 1e-9) out.push_back(std::round(v / step) * step);
  }
  return out;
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

std::string map_figure(const std::string& data_uri, const std::string& alt, double scale) {
  int w = static_cast<int>(lab::grid_width * scale), h = static_cast<int>(lab::grid_height * scale);
  int total_w = margin_left + w + margin_right, total_h = margin_top + h + margin_bottom;
  bool large = scale >= 1.0;
  double x_last = x_min() + pitch() * (lab::grid_width - 1), y_last = y_max() - pitch() * (lab::grid_height - 1);
  std::string s = "<div class=\"plot\" style=\"width:" + std::to_string(total_w) + "px;height:" +
                  std::to_string(total_h) + "px\">";
  s += "<img class=\"gridmap\" alt=\"" + html_escape(alt) + "\" style=\"left:" + std::to_string(margin_left) +
       "px;top:" + std::to_string(margin_top) + "px;width:" + std::to_string(w) + "px;height:" + std::to_string(h) +
       "px\" src=\"" + data_uri + "\">";
  s += "<svg class=\"axes\" width=\"" + std::to_string(total_w) + "\" height=\"" + std::to_string(total_h) +
       "\" font-size=\"" + (large ? "12" : "9") + "\">";
  s += "<rect x=\"" + std::to_string(margin_left) + "\" y=\"" + std::to_string(margin_top) + "\" width=\"" +
       std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"none\" stroke=\"#444\"/>";
  int bottom = margin_top + h;
  for (double x : ticks(x_min(), x_last, -2.0, large ? 1.0 : 2.0)) {
    std::string px = number(screen_x(x, scale));
    s += "<line x1=\"" + px + "\" x2=\"" + px + "\" y1=\"" + std::to_string(bottom) + "\" y2=\"" +
         std::to_string(bottom + 5) + "\" stroke=\"#444\"/><text class=\"tick re\" x=\"" + px + "\" y=\"" +
         std::to_string(bottom + 17) + "\" text-anchor=\"middle\">" + number(x) + "</text>";
  }
  for (double y : ticks(y_last, y_max(), large ? -1.5 : -1.0, large ? 0.5 : 1.0)) {
    std::string py = number(screen_y(y, scale));
    s += "<line x1=\"" + std::to_string(margin_left - 5) + "\" x2=\"" + std::to_string(margin_left) + "\" y1=\"" +
         py + "\" y2=\"" + py + "\" stroke=\"#444\"/><text class=\"tick im\" x=\"" +
         std::to_string(margin_left - 8) + "\" y=\"" + py + "\" dy=\"0.35em\" text-anchor=\"end\">" + number(y) +
         "</text>";
  }
  s += "<text class=\"axis re\" x=\"" + std::to_string(margin_left + w / 2) + "\" y=\"" +
       std::to_string(total_h - 4) + "\" text-anchor=\"middle\">Re c</text>";
  s += "<text class=\"axis im\" x=\"12\" y=\"" + std::to_string(margin_top + h / 2) +
       "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + std::to_string(margin_top + h / 2) +
       ")\">Im c</text></svg></div>";
  return s;
}
