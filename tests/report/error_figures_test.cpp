// The report's figures of the errors themselves on a short run, against an
// independent exact computation in rationals (exact_formats.h): the ranking by
// relative error with its ties, the split of every format's |z|² error into
// c's part and the arithmetic's, and the running bound (its formula evaluated
// exactly here): never exceeded, and the escape tests it certifies.
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "exact_formats.h"
#include "report_test_support.h"

namespace {

using namespace report_test;

// Columns 60 and 61, rows 97 to 153: mirror points about the real axis (row
// 125) whose double orbits are exact mirrors, so the largest relative errors
// tie in pairs, the largest of all at (60, 103) and (60, 147).
constexpr int block[4] = {60, 62, 97, 154};

const char* const names[4] = {"float", "double", "long_double", "binary128"};
const int bits_of[4] = {24, 53, 64, 113};

// The running bound of one round from the previous round's values (zr, zi)
// and bounds (er, ei), as README.md states it, in exact rationals; the
// underflow term is left out (no value of the block comes near it).
struct exact_bound {
  mpq_class re, im, z2;
};

exact_bound bound_step(const rounds_of& m, int k, const mpq_class& u, const exact_bound& prev, const mpq_class& cx,
                       const mpq_class& cy) {
  mpq_class zr = k == 0 ? mpq_class(0) : mpq_class(abs(m.re[k - 1])), zi = k == 0 ? mpq_class(0) : mpq_class(abs(m.im[k - 1]));
  mpq_class uu = u * (1 + 2 * u);
  exact_bound b;
  b.re = u * abs(m.re[k]) + uu * 2 * (zr * zr + zi * zi) + 2 * zr * prev.re + prev.re * prev.re + 2 * zi * prev.im +
         prev.im * prev.im + cx;
  b.im = u * abs(m.im[k]) + uu * 2 * zr * zi + 2 * (zr * prev.im + zi * prev.re + prev.re * prev.im) + cy;
  mpq_class re = abs(m.re[k]), im = abs(m.im[k]);
  b.z2 = u * abs(m.z2[k]) + uu * (re * re + im * im) + 2 * re * b.re + b.re * b.re + 2 * im * b.im + b.im * b.im;
  return b;
}

TEST(ErrorFigures, RankingSplitAndBoundMatchAnExactComputation) {
  fs::path dir = fresh_folder("errors");
  make_run(dir, block[0], block[1], block[2], block[3]);
  report_result run = run_report({dir.string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  fs::path rep = dir / "report";

  std::map<std::tuple<int, int, int>, csv_row> rounds;
  for (const csv_row& row : read_csv(rep / "rounds.csv")) {
    rounds[{std::stoi(row.at("i")), std::stoi(row.at("j")), std::stoi(row.at("round"))}] = row;
  }
  // Per point, double's largest relative error of |z|² and its round; per
  // format, the rounds compared, certified, inexact and with c's part larger.
  std::map<std::pair<int, int>, std::pair<mpq_class, int>> worst;
  std::array<long, 4> compared{}, certified{}, inexact{}, c_larger{};
  for (int i = block[0]; i < block[1]; ++i) {
    for (int j = block[2]; j < block[3]; ++j) {
      rounds_of exact = iterate(i, j, 0);
      auto decimal_c = grid_c(i, j, 0);
      int logged = std::min(exact.escape + 1, lab::rounds_per_point);
      for (int f = 0; f < 4; ++f) {
        auto own_c = grid_c(i, j, bits_of[f]);
        rounds_of m = iterate(i, j, bits_of[f]);
        rounds_of own = iterate_from(own_c[0], own_c[1], 0);
        mpq_class u(1), cx = abs(own_c[0] - decimal_c[0]), cy = abs(own_c[1] - decimal_c[1]);
        mpq_div_2exp(u.get_mpq_t(), u.get_mpq_t(), static_cast<mp_bitcnt_t>(bits_of[f]));
        exact_bound b;
        for (int k = 0; k < logged && k <= m.escape; ++k) {
          SCOPED_TRACE(std::string(names[f]) + " at (" + std::to_string(i) + ", " + std::to_string(j) + ") round " +
                       std::to_string(k));
          const csv_row& row = rounds.at({i, j, k});
          b = bound_step(m, k, u, b, cx, cy);
          mpq_class error = m.z2[k] - exact.z2[k];
          // Never exceeded, here and in the report's own bound.
          EXPECT_LE(abs(error), b.z2);
          if (f == 1) {
            EXPECT_LE(abs(m.re[k] - exact.re[k]), b.re);
            EXPECT_LE(abs(m.im[k] - exact.im[k]), b.im);
          }
          double reported = std::stod(row.at(std::string("z2_bound_") + names[f]));
          EXPECT_NEAR(reported / b.z2.get_d(), 1.0, 1e-5);
          ++compared[f];
          if (abs(m.z2[k] - 4) > b.z2) ++certified[f];
          // The split: c's part from the exact iteration from the format's own c.
          mpq_class c_part = own.z2[k] - exact.z2[k], arithmetic = m.z2[k] - own.z2[k];
          double got = std::stod(row.at(std::string("z2_c_part_") + names[f]));
          EXPECT_NEAR(got, c_part.get_d(), 1e-5 * std::fabs(c_part.get_d()) + 1e-9 * std::fabs(error.get_d()));
          if (sgn(error) != 0) {
            ++inexact[f];
            if (abs(c_part) > abs(arithmetic)) ++c_larger[f];
          }
          if (f == 1) {
            mpq_class rel = abs(error / exact.z2[k]);
            auto at = worst.find({i, j});
            if (at == worst.end() || rel > at->second.first) worst[{i, j}] = {rel, k};
          }
        }
      }
    }
  }
  for (const csv_row& row : read_csv(rep / "bound.csv")) {
    int f = 0;
    while (names[f] != row.at("format")) ++f;
    SCOPED_TRACE(names[f]);
    EXPECT_EQ(row.at("violations"), "0");
    EXPECT_EQ(row.at("rounds"), std::to_string(compared[f]));
    EXPECT_EQ(row.at("certified"), std::to_string(certified[f]));
    EXPECT_EQ(row.at("inexact_rounds"), std::to_string(inexact[f]));
    EXPECT_EQ(row.at("c_larger_rounds"), std::to_string(c_larger[f]));
  }
  EXPECT_GT(certified[1], 0);

  // The ranking: largest relative error first, exact ties named with the
  // first of them in walk order.
  std::vector<std::tuple<mpq_class, int, int, int>> ranked;  // rel, i, j, round
  for (const auto& [point, w] : worst) ranked.emplace_back(w.first, point.first, point.second, w.second);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
  std::vector<csv_row> table = read_csv(rep / "worst_points.csv");
  ASSERT_FALSE(table.empty());
  std::size_t next = 0;
  bool some_tie = false;
  for (const csv_row& row : table) {
    ASSERT_LT(next, ranked.size());
    const auto& [rel, i, j, k] = ranked[next];
    SCOPED_TRACE("rank " + row.at("rank"));
    EXPECT_EQ(row.at("i") + " " + row.at("j") + " " + row.at("round"),
              std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k));
    EXPECT_NEAR(std::stod(row.at("z2_rel_error")) / rel.get_d(), 1.0, 1e-5);
    std::string ties;
    for (++next; next < ranked.size() && std::get<0>(ranked[next]) == rel; ++next) {
      const auto& [r2, i2, j2, k2] = ranked[next];
      ties += (ties.empty() ? "" : "; ") + std::to_string(i2) + " " + std::to_string(j2) + " " + std::to_string(k2);
    }
    EXPECT_EQ(row.at("also_at"), ties);
    some_tie = some_tie || !ties.empty();
  }
  EXPECT_TRUE(some_tie) << "the block's mirror points tie";
  EXPECT_EQ(table.front().at("also_at"), "60 147 9");
  fs::remove_all(dir);
}

}  // namespace
