/*
 * Turns a point's result into one line of CSV and the studied formats into the matching header.
 * Both walk p.studied_formats() and write seven fields for each format, so a column added or moved
 * in one must change in the other too. Special rounds and states are written as words in place of
 * numbers.
 */
#include "point_row.h"

#include <cmath>
#include <cstdio>

namespace {

const char* wrong_text(wrong_kind w) {
  switch (w) {
    case wrong_kind::none: return "0";
    case wrong_kind::early: return "early";
    case wrong_kind::late: return "late";
    default: return "undecided";
  }
}

std::string closest_text(const closest_call& c) {
  if (c.state == closest_call::exact) return "exact";
  if (c.state == closest_call::undecided) return "undecided";
  // Zero must leave before the logarithm below, which has no finite value for it.
  if (c.ratio == 0) return "0";
  char text[32];
  if (c.state == closest_call::at_least) {
    // One digit, rounded down, so that it stays a lower bound.
    int exponent = static_cast<int>(std::floor(std::log10(c.ratio)));
    // 0.0347 has exponent -2 and digit 3, giving ">3e-02". The small reduction takes an exact 1
    // just below 1, so the digit becomes 0 and the branch below turns it into ">9e-01".
    double digit = std::floor(c.ratio * (1 - 1e-12) / std::pow(10.0, exponent));
    if (digit < 1) {
      --exponent;
      digit = 9;
    }
    std::snprintf(text, sizeof text, ">%.0fe%+03d", digit, exponent);
    return text;
  }
  // A measured ratio is rounded to nearest instead: 0.037 gives "4e-02".
  std::snprintf(text, sizeof text, "%.0e", c.ratio);
  return text;
}

}  // namespace

std::string round_text(int round) {
  if (round == round_never) return "never";
  if (round == round_undecided) return "undecided";
  return std::to_string(round);
}

std::string points_header(const study_parameters& p) {
  std::string out = "i,j,re,im,escape,bits";
  for (format_id f : p.studied_formats()) {
    const std::string name = format_names[format_index(f)];
    for (const char* column : {"_escape", "_wrong", "_below_1", "_below_3", "_below_6", "_closest", "_own_c_escape"})
      out += "," + name + column;
  }
  return out + "\n";
}

void append_point_row(std::string& out, const study_parameters& p, const grid_point& g, const point_result& r) {
  out += std::to_string(g.i);
  out += ',';
  out += std::to_string(g.j);
  out += ',';
  out += decimal_text(g.re);
  out += ',';
  out += decimal_text(g.im);
  out += ',';
  out += round_text(r.escape);
  out += ',';
  out += std::to_string(r.bits);
  for (format_id f : p.studied_formats()) {
    const format_result& x = r.formats[format_index(f)];
    out += ',';
    out += round_text(x.escape);
    out += ',';
    out += wrong_text(x.wrong);
    // below[0], below[1] and below[2] fill _below_1, _below_3 and _below_6, in the header's order.
    for (int n = 0; n < 3; ++n) {
      out += ',';
      out += round_text(x.below[n]);
    }
    out += ',';
    out += closest_text(x.closest);
    out += ',';
    out += round_text(x.own_c_escape);
  }
  out += '\n';
}
