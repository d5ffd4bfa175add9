/*
 * Extends a stored list of exact z's on demand, so that asking for an earlier round again costs
 * only a copy. The first request makes c, and going over the budget ends the orbit for good,
 * though stored rounds stay readable.
 */
#include "exact_orbit.h"

#include <mpfr.h>

namespace {

std::size_t bits_of(const mpq_class& q) {
  return mpz_sizeinbase(q.get_num_mpz_t(), 2) + mpz_sizeinbase(q.get_den_mpz_t(), 2);
}

}  // namespace

exact_orbit::exact_orbit(std::function<void(mpq_class&, mpq_class&)> make_c, std::size_t bit_budget)
    : make_c_(std::move(make_c)), budget_(bit_budget) {}

bool exact_orbit::round(int k, mpq_class& re, mpq_class& im) {
  if (re_.empty()) {
    make_c_(c_re_, c_im_);
    re_.push_back(c_re_);
    im_.push_back(c_im_);
  }
  while (static_cast<int>(re_.size()) <= k) {
    if (over_) return false;
    // a and b refer into the vectors, so both new parts are computed before push_back can move the
    // storage.
    const mpq_class& a = re_.back();
    const mpq_class& b = im_.back();
    mpq_class next_re = a * a - b * b + c_re_;
    mpq_class next_im = 2 * a * b + c_im_;
    if (bits_of(next_re) + bits_of(next_im) > budget_) {
      over_ = true;
      return false;
    }
    re_.push_back(std::move(next_re));
    im_.push_back(std::move(next_im));
  }
  re = re_[static_cast<std::size_t>(k)];
  im = im_[static_cast<std::size_t>(k)];
  return true;
}

mpq_class exact_rational(double x) { return mpq_class(x); }

mpq_class exact_rational(__float128 x) {
  mpfr_t v;
  // 113 bits is binary128's full significand, so the conversion does not round.
  mpfr_init2(v, 113);
  mpfr_set_float128(v, x, MPFR_RNDN);
  mpq_class q;
  mpfr_get_q(q.get_mpq_t(), v);
  mpfr_clear(v);
  return q;
}
