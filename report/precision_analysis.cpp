/*
 * Turns the logged rounds and points into findings, then words those findings as sentences.
 * analyse_run hands the work to tasks that read the same log and write separate parts of one
 * lab_findings, and waits for them before it returns. The components' error sizes are kept as
 * log10, with minus infinity for no error. headline and formats_headline read the finished
 * findings and join phrases from the text helpers, leaving out a phrase when its figure does not
 * exist.
 */
#include "precision_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>

#include "report_stats.h"

namespace {

// The value at nearest rank p (percent) of the sorted values.
int rank_value(const std::vector<int>& sorted, int p) {
  // The list must not be empty; distribution_of returns before it gets here with an empty one.
  std::size_t n = sorted.size();
  // Adding 99 rounds the division up: 250 values at p = 1 give (250 + 99) / 100 = 3, the third
  // smallest.
  std::size_t rank = (static_cast<std::size_t>(p) * n + 99) / 100;
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// Sorts digit counts, which take few distinct values: by counting them.
void sort_counts(std::vector<int>& digits) {
  // Dereferencing these needs at least one value, which the caller checks.
  auto [low, high] = std::minmax_element(digits.begin(), digits.end());
  const int first = *low;
  // One counter for each value from the lowest to the highest, so the memory follows the spread of
  // the values and not how many there are. The list 14, 16, 14 gives the counters 2, 0, 1 and is
  // written back as 14, 14, 16.
  std::vector<std::size_t> count(static_cast<std::size_t>(*high - first) + 1, 0);
  for (int v : digits) ++count[static_cast<std::size_t>(v - first)];
  auto at = digits.begin();
  for (std::size_t k = 0; k < count.size(); ++k) at = std::fill_n(at, count[k], first + static_cast<int>(k));
}

// Reorders the caller's vector. An empty one leaves the default figures with values 0, which the
// headlines test before they use the rest.
digits_distribution distribution_of(std::vector<int>& digits) {
  digits_distribution d;
  d.values = static_cast<long>(digits.size());
  if (digits.empty()) return d;
  sort_counts(digits);
  // In sorted order the values from agree_exact upwards are the tail, so its length is the number
  // of exact rounds; this depends on the sort above.
  d.exact = static_cast<long>(digits.end() - std::lower_bound(digits.begin(), digits.end(), agree_exact));
  d.min = digits.front();
  d.p1 = rank_value(digits, 1);
  d.p10 = rank_value(digits, 10);
  d.median = rank_value(digits, 50);
  return d;
}

double median_of(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  // An even count takes the lower middle value, not a mean: 4 values give index 1, 5 values give
  // index 2.
  std::size_t rank = (v.size() + 1) / 2 - 1;  // nearest rank 50
  // Puts only the value of this rank in its place, which is cheaper than a full sort but leaves
  // the rest of the vector in no useful order.
  std::nth_element(v.begin(), v.begin() + static_cast<long>(rank), v.end());
  return v[rank];
}

// The logarithm of an error of zero. It loses to every finite size in std::max, so it also serves
// as the starting maximum.
constexpr double no_error = -std::numeric_limits<double>::infinity();

// Collects one error of a round, as log10 of its size: its absolute size and,
// where the exact value is not zero, its relative size.
struct error_collector {
  long values = 0;
  double max_abs = no_error, max_rel = no_error;
  std::vector<double> rel;
  void add_log(double error_lg, double exact) {
    ++values;
    max_abs = std::max(max_abs, error_lg);
    // A quotient is a difference of logarithms: an error of 1e-16 against an exact 0.01 gives -16
    // + 2 = -14. An exact zero has no relative error, so such a round counts only in values and
    // max_abs.
    if (exact != 0.0) {
      double r = error_lg - std::log10(std::fabs(exact));
      max_rel = std::max(max_rel, r);
      rel.push_back(r);
    }
  }
  error_sizes sizes() {
    return {values, max_abs, max_rel, median_of(rel)};
  }
};

// Closer call first; equal ones in the order of the log.
bool closer(const escape_call& a, const escape_call& b) {
  // The log line settles equal ratios, which makes the kept calls and their order the same from
  // run to run.
  return a.ratio < b.ratio || (a.ratio == b.ratio && a.at.line < b.at.line);
}

// The digits of every round of one format, per round and overall; its fewest
// and its calls.
void format_figures(const std::vector<round_detail>& rounds, int f, format_findings& out) {
  std::array<std::vector<int>, lab::rounds_per_point> per_round;
  std::vector<int> all;
  std::vector<escape_call> calls;  // the closest so far, a heap with the farthest of them on top
  bool first = true;
  for (const round_detail& d : rounds) {
    int digits = d.agree[f];
    // A round without a comparison for this format enters none of the figures.
    if (digits == agree_none) continue;
    per_round[d.round].push_back(digits);
    all.push_back(digits);
    // The strict comparison keeps the first place met when several rounds share the fewest digits.
    if (first || digits < out.fewest.digits) out.fewest = {place_of(d), digits};
    first = false;
    double error = d.z2_error[f];
    // An exact round counts as infinitely far from a wrong decision; testing for it first also
    // avoids a division by zero.
    double ratio = error == 0.0 ? std::numeric_limits<double>::infinity() : std::fabs(d.margin / error);
    ++out.calls[call_class(ratio)];
    // The top of the heap is the farthest call kept, so one comparison decides whether a round
    // enters. Once the heap is full, a ratio equal to the top one stays out.
    if (calls.size() < closest_kept || ratio < calls.front().ratio) {
      calls.push_back({place_of(d), d.margin, error, ratio});
      std::push_heap(calls.begin(), calls.end(), closer);
      // The new call goes in first and the farthest comes out after it, so the list never holds
      // more than one call too many.
      if (calls.size() > closest_kept) {
        std::pop_heap(calls.begin(), calls.end(), closer);
        calls.pop_back();
      }
    }
  }
  for (int r = 0; r < lab::rounds_per_point; ++r) out.by_round[r] = distribution_of(per_round[r]);
  out.digits = distribution_of(all);
  // Needs the same comparison as the heap. It leaves the closest call in front, where the
  // headlines read it.
  std::sort_heap(calls.begin(), calls.end(), closer);
  out.closest = std::move(calls);
}

void wrong_escapes(const std::vector<point_record>& points, int f, format_findings& out) {
  for (const point_record& p : points) {
    // Escaping earlier and escaping later count alike.
    if (p.format_escape_round[f] != p.escape_round) {
      out.wrong.push_back({p.i, p.j, p.escape_round, p.format_escape_round[f], p.line});
    }
  }
}

// log10 of an error's size; no_error for none.
double log_size(double error) { return error == 0.0 ? no_error : std::log10(std::fabs(error)); }

// A component of a round: where its figures go, its error as log10 of its size
// and the exact value the error is relative to.
struct component_of {
  // A pointer to the member of round_components to fill, which lets one function serve every row
  // of the table below.
  error_sizes round_components::*figures;
  double (*error_lg)(const round_detail&);
  double (*exact)(const round_detail&);
};

// analyse_run starts one task per row. The approx row passes its logged log10 through unchanged,
// while the others take the logarithm of a signed error; z2 and approx are both relative to the
// exact z2.
const component_of components[] = {
    {&round_components::re, [](const round_detail& d) { return log_size(d.re_error); },
     [](const round_detail& d) { return d.re_exact; }},
    {&round_components::im, [](const round_detail& d) { return log_size(d.im_error); },
     [](const round_detail& d) { return d.im_exact; }},
    {&round_components::z2, [](const round_detail& d) { return log_size(d.z2_error[format_double]); },
     [](const round_detail& d) { return d.z2_exact; }},
    {&round_components::approx, [](const round_detail& d) { return d.approx_log10; },
     [](const round_detail& d) { return d.z2_exact; }},
};

// One component's figures per round, over the rounds whose parts were all logged.
void component_figures(const std::vector<round_detail>& rounds, const component_of& component, lab_findings& out) {
  std::array<error_collector, lab::rounds_per_point> c;
  for (const round_detail& d : rounds) {
    if (d.parts_logged) c[d.round].add_log(component.error_lg(d), component.exact(d));
  }
  // Every round gets its figures, also one that collected nothing.
  for (int r = 0; r < lab::rounds_per_point; ++r) out.components[r].*component.figures = c[r].sizes();
}

// A number for a sentence, three significant digits.
std::string short_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}


}  // namespace

// Rebuilds the number from its logarithm without leaving the range of double: -15.3 splits into
// the exponent -16 and the mantissa 10^0.7, printed as 5.01e-16.
std::string size_from_log10(double lg) {
  if (std::isinf(lg)) return "0";
  double e = std::floor(lg);
  double m = std::pow(10.0, lg - e);
  // From 9.995 the two decimals would round up to 10.00. A logarithm of -15.0001 has the mantissa
  // 9.998, which becomes 1.00e-15 here.
  if (m >= 9.995) {
    m /= 10.0;
    e += 1.0;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.2fe%+.0f", m, e);
  return text;
}

// Class 0 is below 1, the last class is exact, and between them class k + 1 starts at 10^k. A
// ratio of 250 has k = 2 and falls in class 3, provided top_call_power is at least 2; larger
// powers share the class of top_call_power.
int call_class(double ratio) {
  // Infinity has to be caught before the logarithm is converted to int, which has no value for it.
  if (std::isinf(ratio)) return call_classes - 1;
  if (ratio < 1.0) return 0;
  int k = static_cast<int>(std::floor(std::log10(ratio)));
  return std::clamp(k, 0, top_call_power) + 1;
}

std::string call_class_label(int c, bool html) {
  auto power = [html](int k) {
    if (k == 0) return std::string("1");
    if (k == 1) return std::string("10");
    return html ? "10<sup>" + std::to_string(k) + "</sup>" : "10^" + std::to_string(k);
  };
  // The first class and the last two have no pair of bounds, so they are settled before the
  // general rule, by which class 3 reads 10^2 to 10^3. This has to stay in step with call_class.
  if (c == 0) return "below 1";
  if (c == call_classes - 1) return "exact";
  if (c == call_classes - 2) return power(top_call_power) + " and more";
  return power(c - 1) + " to " + power(c);
}

int lived_minimum(const point_record& p) {
  // The escape round itself is left out: a point that escapes in round 3 is judged by rounds 0, 1
  // and 2, or fewer if the log holds fewer.
  int lived = std::min(p.escape_round, p.logged_rounds);
  int m = agree_none;
  for (int r = 0; r < lived; ++r) {
    // agree_none marks both a missing round and the lack of a minimum so far, so it is tested for
    // by name and not left to the comparison. It is also the result when no round qualifies, as
    // for a point that escapes in round 0.
    if (p.agree[r] != agree_none && (m == agree_none || p.agree[r] < m)) m = p.agree[r];
  }
  return m;
}

lab_findings analyse_run(const log_summary& log) {
  lab_findings out;
  out.rounds = static_cast<long>(log.rounds.size());
  out.points = static_cast<long>(log.points.size());
  // Each figure a thread of its own (each writes its own part of `out`); where
  // no thread can be had, the work runs when waited for.
  std::vector<std::future<void>> parts;
  // The closure is taken by value because its task can outlive the loop pass that made it; for the
  // same reason the loop counters are captured by copy.
  auto beside = [&parts](auto work) { parts.push_back(std::async(std::launch::async | std::launch::deferred, work)); };
  for (int f = 0; f < format_count; ++f) {
    beside([&log, &out, f] {
      format_figures(log.rounds, f, out.formats[f]);
      wrong_escapes(log.points, f, out.formats[f]);
    });
  }
  const std::vector<round_detail>& rounds = log.rounds;
  // Capturing c by reference works here because it names an element of a table that lives as long
  // as the program.
  for (const component_of& c : components) beside([&rounds, &c, &out] { component_figures(rounds, c, out); });
  for (int f = 0; f < format_count; ++f) beside([&rounds, &out, f] { out.errors[f] = error_figures(rounds, f); });
  beside([&] { out.worst_relative = worst_by_relative_error(rounds, worst_kept); });
  for (int c = 0; c < component_count; ++c) {
    beside([&rounds, &out, c] {
      out.largest_relative[c] = largest_round(rounds, [c](const round_detail& d) {
        // A round in which double was not compared yields NaN in place of a relative error.
        return d.agree[format_double] == agree_none ? std::numeric_limits<double>::quiet_NaN() : relative_error(d, c);
      });
    });
  }
  for (const round_detail& d : rounds) {
    int digits = d.agree[format_double];
    if (digits == agree_none) continue;
    // Bins 0 to 17 hold single digit counts, bin 18 holds 18 or more and bin 19 the exact rounds.
    // A count of 21 goes to bin 18; exact is tested first, or it would be folded in there too.
    ++out.histogram[digits == agree_exact ? top_digit_class + 1 : std::min(digits, top_digit_class)];
  }
  // Waits for each task, runs it now if it was deferred, and passes on an exception it threw. The
  // findings are complete only after this loop.
  for (auto& part : parts) part.get();
  return out;
}

namespace {

// "point (i, j), round r" with "also at ..." for the places that tie with it.
std::string places_text(const round_place& at, const std::vector<round_place>& ties) {
  std::string s = "point (" + std::to_string(at.i) + ", " + std::to_string(at.j) + ") = (" + point_x(at.i) + ", " +
                  point_y(at.j) + "), round " + std::to_string(at.round);
  const std::size_t named = 3;
  // Names at most three ties and counts the others: five ties end in "and 2 more". The first tie
  // opens the parenthesis that is closed after the count.
  for (std::size_t n = 0; n < ties.size() && n < named; ++n) {
    s += (n == 0 ? " (also at (" : ", (") + std::to_string(ties[n].i) + ", " + std::to_string(ties[n].j) +
         ") round " + std::to_string(ties[n].round);
  }
  if (ties.size() > named) s += " and " + std::to_string(ties.size() - named) + " more";
  if (!ties.empty()) s += ")";
  return s;
}

// A component's largest relative error with its digits, ties and place.
std::string largest_text(const ranked_round& r) {
  std::string digits = r.value == 0.0 ? "exact" : std::to_string(digits_of_relative(r.value)) + " digits";
  return short_number(r.value) + " (" + digits + ") at " + places_text(r.at, r.ties);
}

// Which of c's rounding and the arithmetic is the larger part of a format's errors.
std::string split_text(const split_findings& s) {
  // The empty string tells the callers to leave the sentence out.
  if (s.inexact == 0) return "";
  // c's rounding needs more than half of the inexact rounds. With 5 of 10 the arithmetic is named,
  // with 6 of 10 c's rounding.
  bool c_more = 2 * s.c_larger > s.inexact;
  return std::string(c_more ? "c's rounding" : "the arithmetic") + " is the larger part of the error in " +
         share_text(c_more ? s.c_larger : s.inexact - s.c_larger, s.inexact) + " of its " +
         std::to_string(s.inexact) + " inexact rounds";
}

// What a format's running bound proved.
std::string bound_text(const bound_findings& b) {
  std::string s = b.violations == 0 ? "its running error bound was never exceeded"
                                    : "its running error bound was exceeded in " + std::to_string(b.violations) +
                                          " rounds, a fault of the report, first at " +
                                          places_text(b.first_violation, {});
  s += " and certifies " + std::to_string(b.certified) + " of its " + std::to_string(b.rounds) + " escape tests";
  // An infinite smallest ratio has no place worth naming, so the clause is dropped.
  if (!std::isinf(b.min_margin_ratio)) {
    s += " (smallest margin / bound " + short_number(b.min_margin_ratio) + " at " + places_text(b.min_margin_at, {}) +
         ")";
  }
  return s;
}

// A format's closest call with its ties (among the calls kept).
std::string closest_text(const std::vector<escape_call>& closest) {
  // The list must not be empty; both headlines check this first.
  const escape_call& c = closest.front();
  std::vector<round_place> ties;
  // The list is sorted by ratio, so the ties directly follow the first call and the loop can stop
  // at the first different ratio.
  for (std::size_t n = 1; n < closest.size() && closest[n].ratio == c.ratio; ++n) ties.push_back(closest[n].at);
  return places_text(c.at, ties) + ", where the exact |z|\u00b2 \u2212 4 = " + short_number(c.margin) + " was " +
         short_number(c.ratio) + " times the error in |z|\u00b2 (" + short_number(c.error) + ")";
}

}  // namespace

std::string headline(const lab_findings& f) {
  const format_findings& d = f.formats[format_double];
  // Without a compared round the fewest digits and their places mean nothing, so nothing further
  // is worded.
  if (d.digits.values == 0) return "No round was compared: the run has no complete point.";
  std::string s = "Over the first " + std::to_string(lab::rounds_per_point) + " rounds of " +
                  std::to_string(f.points) + " points (" + std::to_string(f.rounds) +
                  " rounds compared with the exact values), machine double's |z|\u00b2 ";
  const ranked_round& z2 = f.largest_relative[component_z2];
  if (d.digits.min == agree_exact || !z2.found) {
    s += "equalled the exact value every time. ";
  } else {
    std::string ulps;
    // The ulps come from a separately ranked list, so they are quoted only when its first entry is
    // the same log line as the largest error named here.
    if (!f.worst_relative.empty() && f.worst_relative.front().at.line == z2.at.line) {
      ulps = ", " + short_number(f.worst_relative.front().ulps) + " ulps";
    }
    s += "kept at least " + std::to_string(d.digits.min) + " significant digits: its largest relative error was " +
         largest_text(z2) + " (log.txt line " + std::to_string(z2.at.line) + ", that round's exact |z|\u00b2" + ulps +
         "). ";
  }
  const ranked_round& re = f.largest_relative[component_re];
  const ranked_round& im = f.largest_relative[component_im];
  const ranked_round& z = f.largest_relative[component_z];
  if (re.found && im.found && z.found) {
    s += "Of the real part: " + largest_text(re) + "; of the imaginary part: " + largest_text(im) +
         "; normwise |\u0394z| / |z|: " + largest_text(z) + ". ";
  }
  s += d.wrong.empty() ? "Double never escaped in another round than the exact value. "
                       : "Double escaped in another round than the exact value at " + std::to_string(d.wrong.size()) +
                             " points. ";
  // An infinite ratio in front means that every call kept was exact, which leaves no margin to
  // compare with an error.
  if (!d.closest.empty() && !std::isinf(d.closest.front().ratio)) s += "Its closest call: " + closest_text(d.closest) + ". ";
  const format_errors& e = f.errors[format_double];
  std::string split = split_text(e.split);
  if (!split.empty()) s += "Against the exact iteration from double's own c, " + split + ". ";
  s += "From double's own values alone, " + bound_text(e.bound) + ".";
  return s;
}

std::string formats_headline(const lab_findings& f) {
  std::string s = "Beside it:";
  const char* separator = " ";
  for (int k : {format_float, format_long_double, format_binary128}) {
    const format_findings& g = f.formats[k];
    // A skipped format leaves the separator as it was, so the first format worded follows the
    // colon with a space and the later ones follow a semicolon.
    if (g.digits.values == 0) continue;
    s += separator + std::string(format_names[k]) + " kept at least " + agreement_text(g.digits.min) + " digits";
    s += g.wrong.empty() ? ", never escaped in another round"
                         : ", escaped in another round at " + std::to_string(g.wrong.size()) + " points";
    if (!g.closest.empty() && !std::isinf(g.closest.front().ratio)) s += ", came closest at " + closest_text(g.closest);
    std::string split = split_text(f.errors[k].split);
    if (!split.empty()) s += ", " + split;
    s += ", " + bound_text(f.errors[k].bound);
    separator = "; ";
  }
  return s + ".";
}
