#pragma once
// The exact orbit of c in GMP rationals, for the few rounds whose digits stay
// few: it decides what no ball can, a |z|² that is exactly 4 or a format's
// value that is exactly the true one.
#include <gmpxx.h>

#include <functional>
#include <vector>

class exact_orbit {
 public:
  // The orbit of the c that `make_c` makes (called the first time a round is
  // asked for: most points never ask); no round whose parts together take more
  // than `bit_budget` bits (numerators and denominators) is computed.
  exact_orbit(std::function<void(mpq_class&, mpq_class&)> make_c, std::size_t bit_budget = std::size_t(1) << 16);

  // Round k's z (z_0 = c), or false when it is beyond the budget.
  bool round(int k, mpq_class& re, mpq_class& im);

 private:
  std::function<void(mpq_class&, mpq_class&)> make_c_;
  std::vector<mpq_class> re_, im_;
  mpq_class c_re_, c_im_;
  std::size_t budget_;
  bool over_ = false;
};

// The value of a machine number as a rational, exactly.
mpq_class exact_rational(double x);
mpq_class exact_rational(__float128 x);
