#include "reference_memo.h"

#include <cstring>
#include <new>

namespace {

// The memory a memo takes at a time; a larger piece gets a block of its own.
constexpr std::size_t block_bytes = std::size_t{256} << 10;

// The fewest slots of a table, and the most that clear() keeps: a worker
// between columns holds little.
constexpr std::size_t min_slots = 1024;
constexpr std::size_t kept_slots = 8192;

std::size_t round_up(std::size_t n) { return (n + alignof(mp_limb_t) - 1) & ~(alignof(mp_limb_t) - 1); }

// Whether the n limbs at a and b are the same (n may be 0).
bool same_limbs(const mp_limb_t* a, const mp_limb_t* b, std::size_t n) {
  return n == 0 || mpn_cmp(a, b, static_cast<mp_size_t>(n)) == 0;
}

}  // namespace

// A kept rendering with the magnitude it renders; it lies in the memo's blocks
// (and so has nothing to destroy).
struct rendering_memo::entry {
  std::uint64_t key;
  const mp_limb_t* num;  // |numerator|
  const mp_limb_t* den;
  std::size_t num_size;
  std::size_t den_size;
  int precision;
  rendered_value text;

  bool holds(mpq_srcptr r, int bits) const {
    return precision == bits && num_size == mpz_size(mpq_numref(r)) &&
           den_size == mpz_size(mpq_denref(r)) &&
           same_limbs(num, mpz_limbs_read(mpq_numref(r)), num_size) &&
           same_limbs(den, mpz_limbs_read(mpq_denref(r)), den_size);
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

void* rendering_memo::allocate(std::size_t n) {
  n = round_up(n);
  if (blocks_.empty() || blocks_.back().size - block_used_ < n) {
    const std::size_t size = n > block_bytes ? n : block_bytes;
    try {
      blocks_.reserve(blocks_.size() + 1);
      blocks_.push_back({std::unique_ptr<unsigned char[]>(new unsigned char[size]), size});
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    block_used_ = 0;
  }
  void* p = blocks_.back().bytes.get() + block_used_;
  block_used_ += n;
  bytes_ += n;
  return p;
}

std::string_view rendering_memo::copy_text(std::string_view text, bool* ok) {
  if (text.empty()) return {};
  char* p = static_cast<char*>(allocate(text.size()));
  if (!p) {
    *ok = false;
    return {};
  }
  std::memcpy(p, text.data(), text.size());
  return {p, text.size()};
}

const rendered_value* rendering_memo::find(mpq_srcptr r, int precision) {
  latest_ = nullptr;
  if (slots_.empty()) return nullptr;
  const std::uint64_t key = key_of(r, precision);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask; entry* e = slots_[i]; i = (i + 1) & mask) {
    if (e->key == key && e->holds(r, precision)) {
      latest_ = &e->text;
      break;
    }
  }
  return latest_;
}

bool rendering_memo::insert(entry* e) {
  if (2 * (used_.size() + 1) > slots_.size()) {
    try {
      std::vector<entry*> grown(slots_.empty() ? min_slots : 2 * slots_.size(), nullptr);
      std::vector<std::size_t> grown_used;
      grown_used.reserve(grown.size() / 2);
      const std::size_t mask = grown.size() - 1;
      for (std::size_t s : used_) {
        std::size_t i = slots_[s]->key & mask;
        while (grown[i]) i = (i + 1) & mask;
        grown[i] = slots_[s];
        grown_used.push_back(i);
      }
      slots_.swap(grown);
      used_.swap(grown_used);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = e->key & mask;
  while (slots_[i]) i = (i + 1) & mask;
  slots_[i] = e;
  used_.push_back(i);  // within the capacity reserved at the growth: cannot throw
  return true;
}

void rendering_memo::keep(mpq_srcptr r, int precision, const rendered_value& text) {
  latest_ = nullptr;
  if (bytes_ >= limit_) return;
  mpz_srcptr num = mpq_numref(r), den = mpq_denref(r);
  const std::size_t num_size = mpz_size(num), den_size = mpz_size(den);
  void* place = allocate(sizeof(entry));
  auto* num_limbs = static_cast<mp_limb_t*>(allocate(num_size * sizeof(mp_limb_t)));
  auto* den_limbs = static_cast<mp_limb_t*>(allocate(den_size * sizeof(mp_limb_t)));
  bool ok = place && (num_limbs || num_size == 0) && (den_limbs || den_size == 0);
  rendered_value copy;
  copy.num = copy_text(text.num, &ok);
  copy.den = copy_text(text.den, &ok);
  copy.mpfr = copy_text(text.mpfr, &ok);
  copy.exponent = text.exponent;
  if (!ok) return;  // what was taken is given back with the next clear
  if (num_size) std::memcpy(num_limbs, mpz_limbs_read(num), num_size * sizeof(mp_limb_t));
  if (den_size) std::memcpy(den_limbs, mpz_limbs_read(den), den_size * sizeof(mp_limb_t));
  entry* e = new (place) entry{key_of(r, precision), num_limbs, den_limbs, num_size, den_size,
                               precision, copy};
  if (insert(e)) latest_ = &e->text;
}

void rendering_memo::note_verified(rendered_value& v, const char* digits, int point) {
  if (bytes_ >= limit_) return;
  bool ok = true;
  const std::string_view copy = copy_text(digits, &ok);
  if (!ok) return;
  v.verified_digits = copy;
  v.verified_point = point;
}

void rendering_memo::clear() {
  for (std::size_t s : used_) slots_[s] = nullptr;
  used_.clear();
  if (slots_.size() > kept_slots) {
    std::vector<entry*>().swap(slots_);
    std::vector<std::size_t>().swap(used_);
  }
  if (!blocks_.empty()) {
    const bool first_is_standard = blocks_.front().size == block_bytes;
    blocks_.resize(first_is_standard ? 1 : 0);
  }
  block_used_ = 0;
  latest_ = nullptr;
  bytes_ = 0;
}
