#include "map_extremes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>

#include "maps.h"

namespace {

// A candidate for a mark: the figure it is ranked by first, then the second
// (larger is more extreme), then its walk order.
struct candidate {
  double first = 0.0, second = 0.0;
  std::size_t order = 0;
  int round = 0;
};

std::string sci(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

// True when `a` is more extreme than `b`: by (first, -second, order).
bool before(const candidate& a, const candidate& b) {
  if (a.first != b.first) return a.first < b.first;
  if (a.second != b.second) return a.second > b.second;
  return a.order < b.order;
}

// The `marked_per_map` most extreme candidates offered, in order; it holds no
// more than those, so a map of a whole grid costs no memory of its size.
class most_extreme {
 public:
  void offer(const candidate& c) {
    if (kept_.size() == marked_per_map && !before(c, kept_.back())) return;
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), c, before), c);
    if (kept_.size() > marked_per_map) kept_.pop_back();
  }
  const std::vector<candidate>& kept() const { return kept_; }

 private:
  std::vector<candidate> kept_;
};

// The round of a point's rounds that gives the digits `view` shows, and double's
// relative error there: the largest among the rounds with those digits.
void worst_round(const point_record& p, int view, int digits, const round_detail* first, const round_detail* last,
                 candidate& c) {
  c.second = -1.0;
  for (const round_detail* d = first; d != last; ++d) {
    bool in_view = view >= 0             ? d->round == view
                   : view == inside_view ? d->round == lab::rounds_per_point - 1
                                         : d->round < std::min(p.escape_round, p.logged_rounds);
    if (!in_view || d->agree[format_double] != digits) continue;
    double rel = z2_relative_error(*d, format_double);
    if (rel > c.second) {
      c.second = rel;
      c.round = d->round;
    }
  }
}

}  // namespace

std::vector<marked_point> fewest_digit_points(const log_summary& log, int view) {
  most_extreme extremes;
  std::size_t next = 0;
  for (std::size_t n = 0; n < log.points.size(); ++n) {
    const point_record& p = log.points[n];
    std::size_t begin = next;
    while (next < log.rounds.size() && log.rounds[next].i == p.i && log.rounds[next].j == p.j) ++next;
    int digits = shown_digits(p, view);
    if (digits == agree_none || digits == agree_exact) continue;
    candidate c;
    c.first = digits;
    c.order = n;
    worst_round(p, view, digits, log.rounds.data() + begin, log.rounds.data() + next, c);
    extremes.offer(c);
  }
  std::vector<marked_point> out;
  for (const candidate& c : extremes.kept()) {
    const point_record& p = log.points[c.order];
    std::string figure = std::to_string(static_cast<int>(c.first)) + " digits";
    if (c.second >= 0) figure += ", relative error " + sci(c.second) + " at round " + std::to_string(c.round);
    out.push_back({p.i, p.j, c.round, figure});
  }
  return out;
}

std::vector<marked_point> closest_call_points(const log_summary& log) {
  std::vector<double> ratios = closest_call_ratios(log.points, log.rounds);
  most_extreme extremes;
  for (std::size_t n = 0; n < ratios.size(); ++n) {
    if (std::isnan(ratios[n]) || std::isinf(ratios[n])) continue;
    candidate c;
    c.first = ratios[n];
    c.order = n;
    extremes.offer(c);
  }
  std::vector<marked_point> out;
  for (const candidate& c : extremes.kept()) {
    const point_record& p = log.points[c.order];
    out.push_back({p.i, p.j, 0, "margin / error " + sci(c.first)});
  }
  return out;
}

map_marks all_map_marks(const log_summary& log) {
  auto launch = std::launch::async | std::launch::deferred;
  auto lived = std::async(launch, [&log] { return fewest_digit_points(log, lived_view); });
  auto inside = std::async(launch, [&log] { return fewest_digit_points(log, inside_view); });
  auto closest = std::async(launch, [&log] { return closest_call_points(log); });
  std::array<std::future<std::vector<marked_point>>, lab::rounds_per_point> rounds;
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    rounds[r] = std::async(launch, [&log, r] { return fewest_digit_points(log, r); });
  }
  map_marks m;
  m.lived = lived.get();
  m.inside = inside.get();
  m.closest = closest.get();
  for (int r = 0; r < lab::rounds_per_point; ++r) m.rounds[r] = rounds[r].get();
  return m;
}
