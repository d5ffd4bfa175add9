#pragma once
// A format's orbit that notices when it repeats exactly. A round depends on
// nothing but the z it starts from, so once a z comes back the rounds after it
// are those of the cycle again, and they are read back instead of computed: an
// interior point's orbit settles on its cycle in a few hundred rounds, and
// binary128's software arithmetic is the most costly part of a study's quick path.
#include <cstddef>
#include <vector>

#include "machine_formats.h"

template <typename T>
class cycling_orbit : public format_orbit<T> {
 public:
  using format_orbit<T>::format_orbit;

  // The next round, as format_orbit::step computes it.
  void step() {
    if (replaying_) {
      const round_values& v = cycle_[at_];
      this->re = this->zr = v.re;
      this->im = this->zi = v.im;
      this->z2 = v.z2;
      at_ = at_ + 1 == cycle_.size() ? 0 : at_ + 1;
      ++this->next_round;
      return;
    }
    format_orbit<T>::step();
    if (this->escape < 0) watch();
  }
  // Whether the rounds are read back from a cycle found.
  bool replaying() const { return replaying_; }

 private:
  struct round_values {
    T re, im, z2;
  };
  // Cycles longer than this are computed round by round.
  static constexpr int longest_cycle = 1024;

  // Equal and of the same sign, zeros included (a round tells −0 from +0).
  static bool same(T a, T b) { return a == b && (a != T(0) || (T(1) / a > 0) == (T(1) / b > 0)); }

  // Brent's cycle finding on the z's after each round: a saved z, renewed when
  // the rounds since it reach a power of two, until one round's z equals it;
  // the rounds of one period after that are recorded, then replayed.
  void watch() {
    if (period_ > 0) {
      cycle_.push_back({this->re, this->im, this->z2});
      if (static_cast<int>(cycle_.size()) == period_) replaying_ = true;
      return;
    }
    ++since_;
    if (has_saved_ && same(this->re, saved_re_) && same(this->im, saved_im_)) {
      if (since_ > longest_cycle) return;
      period_ = since_;
      cycle_.reserve(static_cast<std::size_t>(period_));
      return;
    }
    if (!has_saved_ || since_ == power_) {
      saved_re_ = this->re;
      saved_im_ = this->im;
      has_saved_ = true;
      if (since_ == power_) power_ *= 2;
      since_ = 0;
    }
  }

  T saved_re_{}, saved_im_{};
  bool has_saved_ = false;
  int power_ = 1, since_ = 0, period_ = 0;
  std::vector<round_values> cycle_;
  std::size_t at_ = 0;
  bool replaying_ = false;
};
