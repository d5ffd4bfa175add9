// The report's figures for a researcher on a short run, against an independent
// exact computation: the exact iteration in rationals, and float, double, long
// double and __float128 emulated in rationals, every operation's exact result
// rounded to the format's significand bits (to nearest, ties to even), as the
// formats' bit patterns hold them. The closest calls, the percentiles of the
// agreement digits, the component errors, the approx cut's error and every
// format's escape rounds must be the report's.
#include <gmp.h>
#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact_formats.h"
#include "report_test_support.h"

namespace {

using namespace report_test;

// Columns 60 to 65 and rows 86 to 125: round point (62, 91), where float comes
// within a factor of 5 of deciding an escape wrongly, down to the real axis
// through points that never escape, whose rounds the approx cut shortens.
constexpr int block[4] = {60, 66, 86, 126};

struct format_case {
  const char* name;
  int bits;
};
const format_case formats[] = {{"float", 24}, {"double", 53}, {"long_double", 64}, {"binary128", 113}};
constexpr int format_count_here = 4;

// The largest n with |m - e| 10^n <= |e|, by multiplying by ten; agree_exact for m = e.
int digits(const mpq_class& e, const mpq_class& m) {
  if (e == m) return agree_exact;
  if (sgn(e) == 0 || sgn(e) != sgn(m)) return 0;
  mpq_class rel = abs((m - e) / e);
  int n = 0;
  while ((rel *= 10) <= 1) ++n;
  return n;
}

// log10 |q|, for q far beyond a double's range.
double log10_of(const mpq_class& q) {
  long en = 0, ed = 0;
  double n = mpz_get_d_2exp(&en, q.get_num_mpz_t()), d = mpz_get_d_2exp(&ed, q.get_den_mpz_t());
  return std::log10(std::fabs(n / d)) + static_cast<double>(en - ed) * std::log10(2.0);
}

// The value at nearest rank p (percent) of the sorted values.
int nearest_rank(std::vector<int> v, int p) {
  std::sort(v.begin(), v.end());
  std::size_t rank = (v.size() * static_cast<std::size_t>(p) + 99) / 100;
  return v[std::max<std::size_t>(rank, 1) - 1];
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[(v.size() + 1) / 2 - 1];
}

std::string cell(int d) { return d == agree_exact ? "exact" : std::to_string(d); }

// The "MPFR value of z^2(approx)" fraction of every point and round of the log.
std::map<std::array<int, 3>, mpq_class> approx_fractions(const fs::path& log) {
  std::map<std::array<int, 3>, mpq_class> out;
  std::ifstream in(log);
  std::string line;
  int i = 0, j = 0, round = -1;
  while (std::getline(in, line)) {
    if (line.rfind("(i,j)(", 0) == 0) {
      std::sscanf(line.c_str(), "(i,j)(%d %d)", &i, &j);
      round = -1;
    } else if (line.rfind("[machine float(k = ", 0) == 0) {
      ++round;
    } else if (line.rfind("MPFR value of z^2(approx):", 0) == 0) {
      std::size_t at = line.find("[FRACTION: ") + 11, slash = line.find(" / ", at);
      mpq_class q(line.substr(at, slash - at) + "/" + line.substr(slash + 3, line.size() - slash - 4));
      out[{i, j, round}] = q;
    }
  }
  return out;
}

TEST(LabFigures, MatchAnIndependentExactComputationOfEveryFormat) {
  fs::path dir = fresh_folder("lab");
  make_run(dir, block[0], block[1], block[2], block[3]);
  report_result run = run_report({dir.string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  fs::path rep = dir / "report";
  auto approx = approx_fractions(dir / "log.txt");

  // Per format: digits per round, every escape test's margin / error.
  std::array<std::array<std::vector<int>, lab::rounds_per_point>, format_count_here> per_round;
  std::array<std::vector<double>, format_count_here> ratios;
  struct part_errors {
    std::vector<double> abs_lg, rel_lg;
  };
  std::array<std::array<part_errors, 4>, lab::rounds_per_point> parts;  // re, im, z2 of double; approx cut
  std::map<std::pair<int, int>, std::array<int, format_count_here>> escapes;
  for (int i = block[0]; i < block[1]; ++i) {
    for (int j = block[2]; j < block[3]; ++j) {
      rounds_of exact = iterate(i, j, 0);
      int logged = std::min(exact.escape + 1, lab::rounds_per_point);
      for (int f = 0; f < format_count_here; ++f) {
        rounds_of m = iterate(i, j, formats[f].bits);
        escapes[{i, j}][f] = m.escape;
        for (int k = 0; k < logged && k <= m.escape; ++k) {
          per_round[f][k].push_back(digits(exact.z2[k], m.z2[k]));
          mpq_class error = m.z2[k] - exact.z2[k];
          ratios[f].push_back(sgn(error) == 0 ? INFINITY : mpq_class(abs((exact.z2[k] - 4) / error)).get_d());
          if (formats[f].bits != 53) continue;
          const mpq_class* exact_parts[3] = {&exact.re[k], &exact.im[k], &exact.z2[k]};
          const mpq_class* double_parts[3] = {&m.re[k], &m.im[k], &m.z2[k]};
          for (int p = 0; p < 3; ++p) {
            mpq_class e = *double_parts[p] - *exact_parts[p];
            double lg = sgn(e) == 0 ? -INFINITY : log10_of(e);
            parts[k][p].abs_lg.push_back(lg);
            if (sgn(*exact_parts[p]) != 0) parts[k][p].rel_lg.push_back(lg - log10_of(*exact_parts[p]));
          }
          mpq_class cut = approx.at({i, j, k}) - exact.z2[k];
          double lg = sgn(cut) == 0 ? -INFINITY : log10_of(cut);
          parts[k][3].abs_lg.push_back(lg);
          parts[k][3].rel_lg.push_back(lg - log10_of(exact.z2[k]));
        }
      }
    }
  }

  // Every format's escape round at every point.
  for (const csv_row& p : read_csv(rep / "points.csv")) {
    auto& e = escapes.at({std::stoi(p.at("i")), std::stoi(p.at("j"))});
    for (int f = 0; f < format_count_here; ++f) {
      EXPECT_EQ(p.at(std::string("escape_round_") + formats[f].name), std::to_string(e[f]))
          << formats[f].name << " at " << p.at("i") << "," << p.at("j");
    }
  }
  // The percentiles of every format and round.
  for (const csv_row& row : read_csv(rep / "distribution.csv")) {
    if (row.at("round") == "all") continue;
    int f = 0;
    while (formats[f].name != row.at("format")) ++f;
    const std::vector<int>& v = per_round[f][std::stoi(row.at("round"))];
    SCOPED_TRACE(row.at("format") + " round " + row.at("round"));
    ASSERT_EQ(row.at("values"), std::to_string(v.size()));
    if (v.empty()) continue;
    EXPECT_EQ(row.at("exact"), std::to_string(std::count(v.begin(), v.end(), agree_exact)));
    EXPECT_EQ(row.at("min"), cell(nearest_rank(v, 0)));
    EXPECT_EQ(row.at("p1"), cell(nearest_rank(v, 1)));
    EXPECT_EQ(row.at("p10"), cell(nearest_rank(v, 10)));
    EXPECT_EQ(row.at("median"), cell(nearest_rank(v, 50)));
  }
  // The closest calls: the smallest ratios of each format, in order.
  std::map<std::string, std::vector<double>> listed;
  for (const csv_row& row : read_csv(rep / "closest_calls.csv")) {
    listed[row.at("format")].push_back(std::stod(row.at("ratio")));
  }
  for (int f = 0; f < format_count_here; ++f) {
    std::vector<double> r = ratios[f];
    std::sort(r.begin(), r.end());
    const std::vector<double>& got = listed[formats[f].name];
    ASSERT_EQ(got.size(), std::min<std::size_t>(10, r.size())) << formats[f].name;
    for (std::size_t n = 0; n < got.size(); ++n) EXPECT_NEAR(got[n] / r[n], 1.0, 1e-5) << formats[f].name << " " << n;
  }
  EXPECT_LT(listed["float"][0], 10.0);  // the near miss at (62, 91) is in the block
  // The component errors and the approx cut's, per round, as log10.
  std::vector<csv_row> comp = read_csv(rep / "components.csv");
  const char* names[4] = {"re", "im", "z2", "approx_z2"};
  for (const csv_row& row : comp) {
    int k = std::stoi(row.at("round"));
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE(std::string(names[p]) + " round " + row.at("round"));
      const part_errors& e = parts[k][p];
      double max_abs = *std::max_element(e.abs_lg.begin(), e.abs_lg.end());
      double max_rel = *std::max_element(e.rel_lg.begin(), e.rel_lg.end());
      for (const auto& [column, value] : {std::pair<std::string, double>{"_log10_max_abs", max_abs},
                                          {"_log10_max_rel", max_rel},
                                          {"_log10_median_rel", median_of(e.rel_lg)}}) {
        std::string got = row.at(names[p] + column);
        if (std::isinf(value)) EXPECT_EQ(got, "-inf");
        else EXPECT_NEAR(std::stod(got), value, 0.01 + 1e-4 * std::fabs(value)) << column;
      }
    }
  }
  EXPECT_EQ(comp.size(), static_cast<std::size_t>(lab::rounds_per_point));
  fs::remove_all(dir);
}

}  // namespace
