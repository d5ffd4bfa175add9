#pragma once
// Collects a point's round records while its lines are read: the point is
// iterated in every machine format, and each exact fraction of a round is held
// to about 50 significant digits (GMP mpf) for the formats' errors, which need
// far more digits than any format has but never the whole fraction. The approx
// cut's error is far smaller: it is taken from the whole fractions.
#include <gmp.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "agreement.h"
#include "error_bound.h"
#include "format_iterate.h"
#include "round_detail.h"

class round_collector {
 public:
  round_collector();
  ~round_collector();
  round_collector(const round_collector&) = delete;
  round_collector& operator=(const round_collector&) = delete;

  // A new point (i, j): its rounds in every format.
  void start(int i, int j);
  // A reference check line of round r with its fraction f; the real, imaginary
  // and approx |z|² lines are used, the others ignored. An approx |z|² that is
  // not the round's exact one is read from s.num / s.den, which hold f.
  void check_line(int r, std::string_view text, const fraction_text& f, fraction_scratch& s);
  // Keeps the round's exact |z|², loaded in s.num / s.den, for its approx line.
  void keep_z2(const fraction_scratch& s);
  // Round r's exact |z|² at log line `line`; `double_agree` is double's count.
  void z2_line(int r, long line, const fraction_text& f, std::int16_t double_agree, fraction_scratch& s);
  // The point is whole with `rounds` logged rounds: appends their records.
  void finish(int rounds, std::vector<round_detail>& out);
  // The escape round (rounds_per_point for never) of each format at the open point.
  int escape_round(int format) const { return formats_[format].escape_round; }

 private:
  // out = the fraction, to the working precision.
  void set_value(mpf_t out, const fraction_text& f);
  // m - e as a double, for a format's value m; m_ keeps it to the working
  // precision.
  double difference(__float128 m, const mpf_t e);
  // The agreement digits of m with the fraction f (held in e), right after
  // difference(m, e): from the held difference, and from the whole fraction
  // only where that is too close to a power of ten to decide.
  std::int16_t digits_after_difference(const mpf_t e, const fraction_text& f, __float128 m, fraction_scratch& s);
  // The fraction held in e to about 106 bits.
  __float128 quad_of(const mpf_t e);
  // The agreement digits and the error (m - e) of a value of a format of 64
  // bits or fewer, from e to __float128 (quad_of); the whole fraction f decides
  // where that cannot.
  std::int16_t narrow_digits(__float128 e, const fraction_text& f, __float128 m, double& error, fraction_scratch& s);

  std::array<format_rounds, format_count> formats_{};
  std::array<c_error, format_count> c_errors_{};  // each format's c less the exact c
  std::array<round_detail, lab::rounds_per_point> rounds_{};
  std::array<int, lab::rounds_per_point> parts_seen_{};
  mpf_t re_, im_, z2_, value_, m_, tmp_;
  // 10^k for the small powers that scale most fractions' leading digits.
  static constexpr unsigned long tens_kept = 24;
  mpf_t tens_[tens_kept];
  mpz_t mantissa_, z2_num_, z2_den_, cut_num_, cut_den_;
  std::string z2_num_text_, z2_den_text_;  // the round's exact |z|², as logged
};
