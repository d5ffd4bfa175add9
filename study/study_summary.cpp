/*
 * Tallies how often each format decided wrongly, first point by point within a block and then
 * block by block. Both add overloads keep the same totals: counts are summed, max_bits takes the
 * larger value and first_wrong_round the smallest round, so the order of adding does not change
 * the result. summary_json then prints them for study.json, with one entry for each studied
 * format.
 */
#include "study_summary.h"

#include <cstdio>

namespace {

// The round a wrong decision was made in: where the format escaped too early,
// or where the truth escaped and the format did not.
int wrong_round(const format_result& f, int truth) {
  // With the truth escaping at 12, a format that left at 9 gives 9, and one that left at 15 or
  // never gives 12. The caller passes only early or late results.
  if (f.wrong == wrong_kind::early) return f.escape;
  return truth;
}

void earliest(int& into, int round) {
  // Negative rounds are skipped, so merging a summary without a wrong round changes nothing; round
  // 0 counts.
  if (round >= 0 && (into == round_never || round < into)) into = round;
}

}  // namespace

void study_summary::add(const point_result& r, const study_parameters& p) {
  ++points;
  // Each point lands in just one of the three, so they add up to points.
  if (r.escape == round_undecided) ++undecided;
  else if (r.escape == round_never) ++never_escaped;
  else ++escaped;
  bits_total += r.bits;
  if (r.bits > max_bits) max_bits = r.bits;
  for (format_id id : p.studied_formats()) {
    const format_result& f = r.formats[format_index(id)];
    format_summary& s = formats[format_index(id)];
    if (f.wrong == wrong_kind::undecided) ++s.undecided;
    if (f.wrong == wrong_kind::early) ++s.early;
    if (f.wrong == wrong_kind::late) {
      ++s.late;
      // These are a part of late, not a further kind of error.
      if (f.escape == round_never) ++s.never;
    }
    if (f.wrong == wrong_kind::early || f.wrong == wrong_kind::late) {
      earliest(s.first_wrong_round, wrong_round(f, r.escape));
      if (f.own_c_escape == f.escape) ++s.own_c_explains;
    }
    if (f.below[1] >= 0) ++s.below_3;
    // The ratio is read only when state says there is one; exactly 1 is not counted.
    if (f.closest.state == closest_call::value && f.closest.ratio < 1) ++s.closest_below_1;
  }
}

// run_study builds its totals through this overload alone, so a counter left out here would not
// reach study.json though the blocks had counted it.
void study_summary::add(const study_summary& o) {
  points += o.points;
  undecided += o.undecided;
  escaped += o.escaped;
  never_escaped += o.never_escaped;
  bits_total += o.bits_total;
  if (o.max_bits > max_bits) max_bits = o.max_bits;
  for (int f = 0; f < format_count; ++f) {
    format_summary& s = formats[f];
    const format_summary& t = o.formats[f];
    s.early += t.early;
    s.late += t.late;
    s.never += t.never;
    s.undecided += t.undecided;
    earliest(s.first_wrong_round, t.first_wrong_round);
    s.below_3 += t.below_3;
    s.closest_below_1 += t.closest_below_1;
    s.own_c_explains += t.own_c_explains;
  }
}

std::string summary_json(const study_summary& s, const study_parameters& p, const std::string& in) {
  auto n = [](long long v) { return std::to_string(v); };
  std::string out;
  out += in + "\"points\": " + n(s.points) + ",\n";
  out += in + "\"escaped\": " + n(s.escaped) + ",\n";
  out += in + "\"never_escaped\": " + n(s.never_escaped) + ",\n";
  out += in + "\"undecided\": " + n(s.undecided) + ",\n";
  out += in + "\"max_bits\": " + n(s.max_bits) + ",\n";
  char mean[32];
  // With no points, as in the first study.json, the mean is 0.0 instead of a division by zero; 640
  // bits over 6 points give 106.7.
  std::snprintf(mean, sizeof mean, "%.1f", s.points ? static_cast<double>(s.bits_total) / s.points : 0.0);
  out += in + "\"mean_bits\": " + mean + ",\n";
  out += in + "\"formats\": {\n";
  const auto studied = p.studied_formats();
  for (std::size_t k = 0; k < studied.size(); ++k) {
    const format_summary& f = s.formats[format_index(studied[k])];
    out += in + "  \"" + format_names[format_index(studied[k])] + "\": {";
    out += "\"wrong\": " + n(f.wrong()) + ", \"early\": " + n(f.early) + ", \"late\": " + n(f.late) +
           ", \"never\": " + n(f.never) + ", \"undecided\": " + n(f.undecided) + ", \"first_wrong_round\": " +
           (f.first_wrong_round < 0 ? std::string("null") : n(f.first_wrong_round)) +
           ", \"below_3_digits\": " + n(f.below_3) + ", \"closest_below_1\": " + n(f.closest_below_1) +
           ", \"wrong_as_own_c\": " + n(f.own_c_explains) + "}";
    out += k + 1 < studied.size() ? ",\n" : "\n";
  }
  out += in + "}\n";
  return out;
}
