#include "shard_plan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "grid_point.h"
#include "lab_rules.h"

namespace {

constexpr int largest_shard_count = 10000;
// Rows sampled per column, and the double rounds all samples together may take
// (a sample that is still inside when its share runs out costs every round).
constexpr int sampled_rows = 64;
constexpr double sampled_rounds_budget = 1.5e8;
constexpr int least_sampled_rounds = 1000;
// The precision the reference starts at, in bits.
constexpr double starting_bits = 64;

int small_whole_number(const std::string& text) {
  if (text.empty() || text.size() > 5) return -1;
  int n = 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return -1;
    n = n * 10 + (ch - '0');
  }
  return n;
}

// The cost of one sample: the rounds it takes (its escape round in double, or
// every round) times the bits they need, which grow as log2 |dz/dc| (the
// factor by which the orbit widens a ball around c). The derivative is kept
// as a double scaled by 2^scale so that it never overflows.
double sample_cost(double cr, double ci, int rounds, int limit) {
  double zr = 0, zi = 0, dr = 0, di = 0;
  int scale = 0;
  int r = 0;
  for (; r < limit; ++r) {
    // dz/dc <- 2·z·dz/dc + 1, with the 1 scaled down as the derivative is.
    const double unit = std::ldexp(1.0, -scale);
    const double ndr = 2 * (zr * dr - zi * di) + unit;
    const double ndi = 2 * (zr * di + zi * dr);
    dr = ndr;
    di = ndi;
    if (std::fabs(dr) + std::fabs(di) > 0x1p256) {
      dr = std::ldexp(dr, -256);
      di = std::ldexp(di, -256);
      scale += 256;
    }
    const double re = zr * zr - zi * zi + cr;
    const double im = 2 * zr * zi + ci;
    zr = re;
    zi = im;
    if (lab::escaped(re * re + im * im, lab::escape_bound.value)) break;
  }
  const double magnitude = std::hypot(dr, di);
  const double bits = starting_bits + std::max(0.0, scale + (magnitude > 0 ? std::log2(magnitude) : 0.0));
  return (r < limit ? r + 1 : rounds) * bits;
}

}  // namespace

std::optional<shard_choice> parse_shard_choice(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const int k = small_whole_number(text.substr(0, slash));
  const int count = small_whole_number(text.substr(slash + 1));
  if (k < 1 || count < 1 || k > count || count > largest_shard_count) return std::nullopt;
  return shard_choice{k, count};
}

std::vector<double> expected_column_costs(const study_parameters& p) {
  const int rows = std::min(p.height, sampled_rows);
  std::vector<double> row_im(rows);
  for (int s = 0; s < rows; ++s) {
    const int j = rows == 1 ? 0 : static_cast<int>(static_cast<long long>(s) * (p.height - 1) / (rows - 1));
    row_im[s] = nearest_double(p.point_im(j));
  }
  const double share = sampled_rounds_budget / (static_cast<double>(p.width) * rows);
  const int limit = std::min(p.rounds, std::max(least_sampled_rounds, static_cast<int>(std::min(share, 1e9))));
  std::vector<double> costs(p.width);
  for (int i = 0; i < p.width; ++i) {
    const double re = nearest_double(p.point_re(i));
    double cost = 0;
    for (double im : row_im) cost += sample_cost(re, im, p.rounds, limit);
    costs[i] = std::max(cost, 1.0);
  }
  return costs;
}

std::vector<column_range> balanced_column_ranges(const std::vector<double>& costs, int count) {
  const int columns = static_cast<int>(costs.size());
  std::vector<double> before(columns + 1, 0.0);  // before[i]: the cost of columns [0, i)
  std::partial_sum(costs.begin(), costs.end(), before.begin() + 1);
  const double total = before[columns];
  std::vector<int> bounds(count + 1);
  bounds[0] = 0;
  bounds[count] = columns;
  for (int k = 1; k < count; ++k) {
    const double target = total * k / count;
    // The bound whose cost before it comes closest to the target ...
    int b = static_cast<int>(std::lower_bound(before.begin(), before.end(), target) - before.begin());
    if (b > 0 && target - before[b - 1] < before[b] - target) --b;
    // ... leaving each shard, this one and those after it, one column at least.
    bounds[k] = std::clamp(b, bounds[k - 1] + 1, columns - (count - k));
  }
  std::vector<column_range> ranges(count);
  for (int k = 0; k < count; ++k) ranges[k] = {bounds[k], bounds[k + 1]};
  return ranges;
}

shard_columns_result shard_columns(const study_parameters& p, const shard_choice& shard) {
  if (shard.count > p.width)
    return {{}, "--shard " + std::to_string(shard.index) + "/" + std::to_string(shard.count) +
                    " needs a grid of at least " + std::to_string(shard.count) + " columns"};
  if (shard.count == 1) return {{0, p.width}, ""};
  return {balanced_column_ranges(expected_column_costs(p), shard.count)[shard.index - 1], ""};
}
