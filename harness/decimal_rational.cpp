#include "decimal_rational.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "reference_powers.h"

namespace {

mpz_srcptr power_of_five(unsigned long k) {
  thread_local power_table fives(5);
  return fives.of(k);
}

// A canonical rational's denominator taken apart as 2^twos * 5^fives, with the
// power of five itself.
struct decimal_denominator {
  unsigned long twos = 0, fives = 0;
  mpz_t five_power;
  decimal_denominator() { mpz_init(five_power); }
  ~decimal_denominator() { mpz_clear(five_power); }
  decimal_denominator(const decimal_denominator&) = delete;
  decimal_denominator& operator=(const decimal_denominator&) = delete;
};

// Splits den into d; false when its odd part is not a power of five. 5^k has
// floor(k * log2(5)) + 1 bits, and as log2(5) > 2 a bit length L can only
// belong to k = ceil((L - 1) / log2(5)); that candidate is then checked
// exactly.
bool split_denominator(mpz_srcptr den, decimal_denominator& d) {
  d.twos = mpz_scan1(den, 0);
  mpz_tdiv_q_2exp(d.five_power, den, d.twos);
  d.fives = 0;
  if (mpz_cmp_ui(d.five_power, 1) == 0) return true;
  const double log2_5 = 2.321928094887362;
  const double bits = static_cast<double>(mpz_sizeinbase(d.five_power, 2));
  const double k = std::ceil((bits - 1) / log2_5);
  if (std::floor(k * log2_5) + 1 != bits) return false;
  d.fives = static_cast<unsigned long>(k);
  return mpz_cmp(power_of_five(d.fives), d.five_power) == 0;
}

}  // namespace

// The largest power of five that GMP's unsigned long arguments hold: 5^27 in
// 64 bits, 5^13 where unsigned long has 32 (Windows).
constexpr unsigned long step_fives = sizeof(unsigned long) >= 8 ? 27 : 13;
constexpr unsigned long five_to(unsigned long k) { return k == 0 ? 1 : 5 * five_to(k - 1); }
constexpr unsigned long step_power = five_to(step_fives);

// In steps of at most 5^step_fives, one limb: n mod that power is one
// division by a limb, and its fives are n's own (up to step_fives) unless it
// is 0; each step's quotient is one exact division by a limb. The values met
// here lose a few fives at a time, for which this is much quicker than
// mpz_remove's divisions by powers of the full size.
unsigned long remove_fives(mpz_ptr n, unsigned long at_most) {
  unsigned long removed = 0;
  if (mpz_sgn(n) == 0) return 0;
  while (removed < at_most) {
    unsigned long rest = mpz_tdiv_ui(n, step_power);
    unsigned long fives = 0, power = 1;
    if (rest == 0) {
      fives = step_fives;
      power = step_power;
    } else {
      while (rest % 5 == 0) {
        rest /= 5;
        power *= 5;
        ++fives;
      }
    }
    while (fives > at_most - removed) {
      power /= 5;
      --fives;
    }
    if (fives == 0) break;
    mpz_divexact_ui(n, n, power);
    removed += fives;
    if (fives < step_fives) break;
  }
  return removed;
}

void set_canonical(mpq_ptr r, mpz_ptr n, unsigned long twos, mpz_ptr five_power,
                   unsigned long fives) {
  if (mpz_sgn(n) == 0) {
    mpq_set_ui(r, 0, 1);
    return;
  }
  unsigned long common_twos = mpz_scan1(n, 0);
  if (common_twos > twos) common_twos = twos;
  mpz_tdiv_q_2exp(n, n, common_twos);
  const unsigned long common_fives = remove_fives(n, fives);
  if (common_fives > 0) mpz_divexact(five_power, five_power, power_of_five(common_fives));
  mpz_swap(mpq_numref(r), n);
  mpz_mul_2exp(mpq_denref(r), five_power, twos - common_twos);
}

namespace {

// n * 2^shift * 5^fives into out.
void scale(mpz_ptr out, mpz_srcptr n, unsigned long shift, unsigned long fives) {
  if (fives > 0) {
    mpz_mul(out, power_of_five(fives), n);
  } else {
    mpz_set(out, n);
  }
  mpz_mul_2exp(out, out, shift);
}

// The working integers of one operation, kept by each thread from one
// operation to the next so that their limbs are not obtained and let go
// every time. The operations below do not call each other.
struct operation_scratch {
  decimal_denominator da, db;
  mpz_t n, t;
  operation_scratch() {
    mpz_init(n);
    mpz_init(t);
  }
  ~operation_scratch() {
    mpz_clear(n);
    mpz_clear(t);
  }
  operation_scratch(const operation_scratch&) = delete;
  operation_scratch& operator=(const operation_scratch&) = delete;
};

operation_scratch& scratch() {
  thread_local operation_scratch s;
  return s;
}

// r = a + b, or a - b when subtract is set, over the common denominator
// 2^max(twos) * 5^max(fives).
void add_or_subtract(mpq_ptr r, mpq_srcptr a, mpq_srcptr b, bool subtract) {
  operation_scratch& w = scratch();
  decimal_denominator &da = w.da, &db = w.db;
  if (!split_denominator(mpq_denref(a), da) || !split_denominator(mpq_denref(b), db)) {
    if (subtract)
      mpq_sub(r, a, b);
    else
      mpq_add(r, a, b);
    return;
  }
  const unsigned long twos = da.twos > db.twos ? da.twos : db.twos;
  const unsigned long fives = da.fives > db.fives ? da.fives : db.fives;
  scale(w.n, mpq_numref(a), twos - da.twos, fives - da.fives);
  scale(w.t, mpq_numref(b), twos - db.twos, fives - db.fives);
  if (subtract)
    mpz_sub(w.n, w.n, w.t);
  else
    mpz_add(w.n, w.n, w.t);
  mpz_swap(w.t, da.fives >= db.fives ? da.five_power : db.five_power);
  set_canonical(r, w.n, twos, w.t, fives);
}

}  // namespace

void decimal_add(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) { add_or_subtract(r, a, b, false); }

void decimal_sub(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) { add_or_subtract(r, a, b, true); }

void decimal_mul(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) {
  operation_scratch& w = scratch();
  decimal_denominator &da = w.da, &db = w.db;
  if (!split_denominator(mpq_denref(a), da) || !split_denominator(mpq_denref(b), db)) {
    mpq_mul(r, a, b);
    return;
  }
  mpz_mul(w.n, mpq_numref(a), mpq_numref(b));
  mpz_mul(w.t, da.five_power, db.five_power);
  set_canonical(r, w.n, da.twos + db.twos, w.t, da.fives + db.fives);
}

bool decimal_denominator_exponents(mpz_srcptr den, unsigned long* twos, unsigned long* fives) {
  if (mpz_sgn(den) <= 0) return false;
  decimal_denominator& d = scratch().da;
  if (!split_denominator(den, d)) return false;
  *twos = d.twos;
  *fives = d.fives;
  return true;
}

bool write_decimal_denominator(char* text, mpz_srcptr den) {
  if (mpz_sgn(den) <= 0) return false;
  decimal_denominator& d = scratch().da;
  if (!split_denominator(den, d)) return false;
  const unsigned long tens = d.twos < d.fives ? d.twos : d.fives;
  mpz_t rest;
  mpz_init(rest);
  if (d.twos > tens)
    mpz_setbit(rest, d.twos - tens);
  else
    mpz_set(rest, power_of_five(d.fives - tens));
  mpz_get_str(text, 10, rest);
  mpz_clear(rest);
  const std::size_t length = std::strlen(text);
  std::memset(text + length, '0', tens);
  text[length + tens] = '\0';
  return true;
}
