// The yardstick a study's time is quoted against: the plain single-threaded
// loop of Arb complex balls over the same grid and rounds, without the formats.
// Each point starts at 64 bits; an escape test |z|² > 4 that its ball does not
// decide (wholly above, or wholly at or below 4) doubles the precision and
// restarts the point, up to the study's cap.
//   study_yardstick [the study's options]   prints the seconds and the mean bits
#include <acb.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "study_parameters.h"

namespace {

// The escape round of c (never: -1, undecided at the cap: -2); *bits the precision that decided it.
int yardstick_point(const fmpz_t re, const fmpz_t im, const fmpz_t den, int rounds, long cap, long* bits) {
  acb_t c, z;
  arb_t s, t, four;
  acb_init(c);
  acb_init(z);
  arb_init(s);
  arb_init(t);
  arb_init(four);
  arb_set_ui(four, 4);
  int escape = -2;
  for (long prec = 64;; prec *= 2) {
    arb_fmpz_div_fmpz(acb_realref(c), re, den, prec);
    arb_fmpz_div_fmpz(acb_imagref(c), im, den, prec);
    acb_zero(z);
    bool decided = true;
    escape = -1;
    for (int k = 0; k < rounds; ++k) {
      acb_sqr(z, z, prec);
      acb_add(z, z, c, prec);
      arb_sqr(s, acb_realref(z), prec);
      arb_sqr(t, acb_imagref(z), prec);
      arb_add(s, s, t, prec);
      if (arb_gt(s, four)) {
        escape = k;
        break;
      }
      if (!arb_le(s, four)) {
        decided = false;
        break;
      }
    }
    *bits = prec;
    if (decided) break;
    if (prec * 2 > cap) {
      escape = -2;
      break;
    }
  }
  acb_clear(c);
  acb_clear(z);
  arb_clear(s);
  arb_clear(t);
  arb_clear(four);
  return escape;
}

}  // namespace

int main(int argc, char** argv) {
  study_parameters p = default_study_parameters();
  for (int n = 1; n + 1 < argc; n += 2) {
    const std::string error = apply_study_option(p, argv[n], argv[n + 1]);
    if (!error.empty()) {
      std::fprintf(stderr, "study_yardstick: %s\n", error.c_str());
      return 2;
    }
  }
  finish_study_parameters(p);
  const auto start = std::chrono::steady_clock::now();
  long long bits_total = 0, escaped = 0, undecided = 0;
  fmpz_t re, im, den;
  fmpz_init(re);
  fmpz_init(im);
  fmpz_init(den);
  for (int i = 0; i < p.width; ++i) {
    for (int j = 0; j < p.height; ++j) {
      const exact_decimal x = p.point_re(i), y = p.point_im(j);
      const long scale = x.scale > y.scale ? x.scale : y.scale;
      fmpz_set_mpz(re, x.digits_at(scale).get_mpz_t());
      fmpz_set_mpz(im, y.digits_at(scale).get_mpz_t());
      fmpz_set_ui(den, 10);
      fmpz_pow_ui(den, den, static_cast<unsigned long>(scale));
      long bits = 0;
      const int e = yardstick_point(re, im, den, p.rounds, p.precision_cap, &bits);
      bits_total += bits;
      escaped += e >= 0;
      undecided += e == -2;
    }
  }
  fmpz_clear(re);
  fmpz_clear(im);
  fmpz_clear(den);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("yardstick: %.3f s, %lld points, %lld escaped, %lld undecided, mean %.1f bits\n", seconds, p.points(),
              escaped, undecided, static_cast<double>(bits_total) / static_cast<double>(p.points()));
  return 0;
}
