/*
 * Turns numbers into colours in two steps: fitted finds the range for one map's data, then colour
 * places a value in that range as a number from 0 to 1 and ramp_colour blends the two nearest
 * stops. Values outside the range take an end colour.
 */
#include "map_scale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "palette.h"
#include "report_data.h"

namespace {

// Ten stops of the ramp, evenly spaced in t.
const rgb ramp_stops[] = {{68, 1, 84},    {72, 40, 120},  {62, 73, 137},  {49, 104, 142}, {38, 130, 142},
                          {31, 158, 137}, {53, 183, 121}, {109, 205, 89}, {180, 222, 44}, {253, 231, 37}};

std::uint8_t between(std::uint8_t a, std::uint8_t b, double f) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
}

}  // namespace

rgb ramp_colour(double t) {
  constexpr int last = static_cast<int>(std::size(ramp_stops)) - 1;
  double at = std::clamp(t, 0.0, 1.0) * last;
  // At t = 1 the position is 9, so k is held at 8 and f becomes 1, which gives the last stop
  // without reading past it.
  int k = std::min(static_cast<int>(at), last - 1);
  double f = at - k;
  const rgb &a = ramp_stops[k], &b = ramp_stops[k + 1];
  return {between(a.r, b.r, f), between(a.g, b.g, f), between(a.b, b.b, f)};
}

digit_scale digit_scale::fitted(const std::vector<int>& digits) {
  digit_scale s;
  bool any = false;
  for (int d : digits) {
    if (d == agree_none || d == agree_exact) continue;
    int c = std::min(d, top_digit_class);
    s.fewest = any ? std::min(s.fewest, c) : c;
    s.most = any ? std::max(s.most, c) : c;
    any = true;
  }
  return s;
}

int digit_scale::class_of(int digits) const { return std::clamp(digits, fewest, most); }

rgb digit_scale::colour(int digits) const {
  // A single class has no spread to divide by.
  if (most == fewest) return ramp_colour(1.0);
  return ramp_colour(static_cast<double>(class_of(digits) - fewest) / (most - fewest));
}

decade_scale decade_scale::fitted(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v) || v < 1.0; }),
               values.end());
  decade_scale s;
  if (values.empty()) return s;
  // After nth_element the smallest value lies at or before the median, so only that part is
  // searched. For 3, 40, 500 and 9000 the median taken is 500, which gives lo = 0 and hi = 3.
  auto median = values.begin() + static_cast<long>(values.size() / 2);
  std::nth_element(values.begin(), median, values.end());
  double smallest = *std::min_element(values.begin(), median + 1);
  s.lo = static_cast<int>(std::floor(std::log10(smallest)));
  // At least one decade, or position would divide by zero: 100 alone gives lo = 2 and hi = 3.
  s.hi = std::max(s.lo + 1, static_cast<int>(std::ceil(std::log10(*median))));
  return s;
}

double decade_scale::position(double value) const { return std::clamp((std::log10(value) - lo) / (hi - lo), 0.0, 1.0); }

rgb decade_scale::colour(double value) const { return ramp_colour(position(value)); }
