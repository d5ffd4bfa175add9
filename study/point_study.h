#pragma once
// One grid point studied: its true escape round, proved with Arb balls at a
// precision raised until every test of the point is decided (or marked
// undecided at the cap), and each format's results against it.
#include <array>
#include <vector>

#include "grid_point.h"
#include "study_parameters.h"

constexpr int round_never = -1;      // not within the study's rounds
constexpr int round_undecided = -2;  // no precision up to the cap decided it

enum class wrong_kind { none, early, late, undecided };

// The smallest ratio, over the rounds a format and the truth both computed, of
// the exact margin |z|² − 4 (in size) to the format's error in |z|²: below 1 the
// format could have decided that round's escape test wrongly.
// A ratio above closest_floor need not be pinned down: it leaves the escape
// test six digits of safety, and is given as a proved lower bound.
constexpr double closest_floor = 1e6;
struct closest_call {
  // exact: no error in any round; at_least: the ratio is above `ratio`
  enum kind { exact, value, at_least, undecided } state = exact;
  double ratio = 0;  // value: proved to within 1/32 (about 3 %)
};

// The correct significant digits a format's z is tested for: the first round
// with fewer than each of them (its error above 10^-n · |z|).
constexpr int digit_thresholds[3] = {1, 3, 6};

struct format_result {
  int escape = round_never;  // the format's own decision, never undecided
  wrong_kind wrong = wrong_kind::none;
  std::array<int, 3> below{round_never, round_never, round_never};  // per digit_thresholds
  closest_call closest;
  int own_c_escape = round_never;  // the truth for the format's own (rounded) c
};

struct point_result {
  int escape = round_never;  // the truth
  long bits = 0;             // the precision that decided the truth and the formats' tests
  std::array<format_result, format_count> formats{};
};

// Everything points.csv says of point g. Arb, where the point needs it, starts
// at `start_bits` (at least 64) and doubles: a neighbour's bits are a good
// guess that spares the lower precisions' runs.
// `memo`, when given, keeps the own-c truths of the last few machine c's: a
// column's points often share a format's c (float's, at a fine pitch).
struct own_c_memo {
  struct entry {
    __float128 re, im;
    int escape;
  };
  std::vector<entry> recent;  // at most 16, the newest last
};
point_result study_point(const grid_point& g, const study_parameters& p, long start_bits = 64,
                         own_c_memo* memo = nullptr);

// The same with the truth, the formats' tests and the own-c truths in Arb
// alone, without the double-ball paths first: the slow route they are checked against.
point_result study_point_in_arb(const grid_point& g, const study_parameters& p);

// The truth alone for c = (re, im), a machine number in each part: its escape
// round within `rounds` (or never, or undecided at `cap` bits): in double balls
// first when `quick_first`, then in Arb from `start_bits`, doubling. The bits
// that decided it go to *bits.
int binary_point_escape(__float128 re, __float128 im, int rounds, long cap, long start_bits, long* bits,
                        bool quick_first = true);
