#include "reference_memo.h"

#include <cstring>

struct rendering_memo::entry {
  mpz_t num;  // |numerator|
  mpz_t den;
  int precision;
  rendered_value text;

  entry(mpq_srcptr r, int bits, rendered_value t) : precision(bits), text(std::move(t)) {
    mpz_init(num);
    mpz_abs(num, mpq_numref(r));
    mpz_init_set(den, mpq_denref(r));
  }
  entry(const entry&) = delete;
  entry& operator=(const entry&) = delete;
  ~entry() {
    mpz_clear(num);
    mpz_clear(den);
  }
  bool holds(mpq_srcptr r, int bits) const {
    return precision == bits && mpz_cmpabs(num, mpq_numref(r)) == 0 &&
           mpz_cmp(den, mpq_denref(r)) == 0;
  }
  std::size_t bytes() const {
    return text.num.size() + text.den.size() + text.mpfr.size() +
           (mpz_size(num) + mpz_size(den)) * sizeof(mp_limb_t) + sizeof(*this);
  }
};

rendering_memo::rendering_memo(std::size_t byte_limit) : limit_(byte_limit) {}
rendering_memo::~rendering_memo() = default;

// Mixes the sizes and the outer limbs of |numerator| and denominator with the
// precision: that tells the values of a column apart well enough, and values
// that collide are told apart by holds().
std::uint64_t rendering_memo::key_of(mpq_srcptr r, int precision) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(precision);
  const auto mix_limb = [&h](std::uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ULL;
    h ^= h >> 29;
  };
  const auto mix = [&mix_limb](mpz_srcptr z) {
    constexpr std::size_t outer = 4;
    const std::size_t n = mpz_size(z);
    const mp_limb_t* limbs = mpz_limbs_read(z);
    mix_limb(n);
    for (std::size_t i = 0; i < n && i < outer; ++i) mix_limb(limbs[i]);
    for (std::size_t i = n > outer ? n - outer : n; i < n; ++i) mix_limb(limbs[i]);
  };
  mix(mpq_numref(r));
  mix(mpq_denref(r));
  return h;
}

const rendered_value* rendering_memo::find(mpq_srcptr r, int precision) {
  latest_ = nullptr;
  const auto range = entries_.equal_range(key_of(r, precision));
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second->holds(r, precision)) {
      latest_ = &it->second->text;
      break;
    }
  }
  return latest_;
}

void rendering_memo::keep(mpq_srcptr r, int precision, rendered_value text) {
  latest_ = nullptr;
  if (bytes_ >= limit_) return;
  auto e = std::make_unique<entry>(r, precision, std::move(text));
  bytes_ += e->bytes();
  latest_ = &e->text;
  entries_.emplace(key_of(r, precision), std::move(e));
}

void rendering_memo::note_verified(rendered_value& v, const char* digits, int point) {
  if (bytes_ >= limit_) return;
  bytes_ -= v.verified_digits.size();
  bytes_ += std::strlen(digits);
  v.verified_digits.assign(digits);
  v.verified_point = point;
}

void rendering_memo::clear() {
  entries_.clear();
  latest_ = nullptr;
  bytes_ = 0;
}
