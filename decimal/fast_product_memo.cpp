// The per-thread memo of the latest limb products of digit runs. Each round
// of the iteration forms its products once in each decimal type, with the
// same digits, so a handful of entries catches every repetition; a lookup
// costs a comparison of the operands, far less than their product.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fast_limbs.h"

namespace fast_limbs {
namespace {

struct product_entry {
  std::string a, b;  // the operands' digits; b is empty for a square
  bool square = false;
  std::vector<std::uint64_t> limbs;
  bool used = false;
  std::string text;  // the product's digits at the width last asked for
  bool has_text = false;

  bool holds(const char* x, std::size_t nx, const char* y, std::size_t ny, bool sq) const {
    if (!used || sq != square || a.size() != nx || std::memcmp(a.data(), x, nx) != 0) return false;
    return sq || (b.size() == ny && std::memcmp(b.data(), y, ny) == 0);
  }
};

constexpr std::size_t memo_entries = 8;

struct product_memo {
  std::array<product_entry, memo_entries> entries;
  std::size_t next = 0;  // the entry replaced next (the oldest)
  std::vector<std::uint64_t> la, lb;
};

// Fills e with the product of a and b (b unread for a square).
void form_product(product_memo& m, product_entry& e, const char* a, std::size_t na, const char* b,
                  std::size_t nb, bool square) {
  const std::size_t la_n = limbs_for_digits(na), lb_n = limbs_for_digits(nb);
  m.la.resize(la_n);
  from_digits(a, na, m.la.data());
  if (!square) {
    m.lb.resize(lb_n);
    from_digits(b, nb, m.lb.data());
  }
  e.limbs.resize(la_n + lb_n);
  multiply(m.la.data(), la_n, square ? m.la.data() : m.lb.data(), lb_n, e.limbs.data());
  e.a.assign(a, na);
  if (square)
    e.b.clear();
  else
    e.b.assign(b, nb);
  e.square = square;
  e.used = true;
  e.has_text = false;
}

}  // namespace

product_memo& thread_memo() {
  thread_local product_memo memo;
  return memo;
}

const std::uint64_t* product_of_digits(const char* a, std::size_t na, const char* b,
                                       std::size_t nb, std::size_t* n_out) {
  product_memo& memo = thread_memo();
  const bool square = na == nb && (a == b || std::memcmp(a, b, na) == 0);
  for (const product_entry& e : memo.entries) {
    if (e.holds(a, na, b, nb, square)) {
      *n_out = e.limbs.size();
      return e.limbs.data();
    }
  }
  product_entry& e = memo.entries[memo.next];
  memo.next = (memo.next + 1) % memo_entries;
  form_product(memo, e, a, na, b, nb, square);
  *n_out = e.limbs.size();
  return e.limbs.data();
}

void product_to_digits(const std::uint64_t* product, std::size_t n, char* dst, std::size_t width) {
  for (product_entry& e : thread_memo().entries) {
    if (!e.used || e.limbs.data() != product || e.limbs.size() != n) continue;
    if (!e.has_text || e.text.size() != width) {
      e.text.resize(width);
      to_digits(product, n, &e.text[0], width);
      e.has_text = true;
    }
    std::memcpy(dst, e.text.data(), width);
    return;
  }
  to_digits(product, n, dst, width);
}

}  // namespace fast_limbs
