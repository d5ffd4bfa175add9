#include "decimal_integer.h"

#include <vector>

bool is_digit_text(std::string_view text) {
  if (text.empty()) return false;
  // A running maximum rather than a search for the first stray character.
  const char* in = text.data();
  unsigned char largest = 0;
  for (std::size_t n = 0; n < text.size(); ++n) {
    auto d = static_cast<unsigned char>(in[n] - '0');
    largest = d > largest ? d : largest;
  }
  return largest <= 9;
}

bool set_decimal(mpz_t z, std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return false;
  std::size_t lead = text.find_first_not_of('0');
  if (lead == std::string_view::npos) {
    mpz_set_ui(z, 0);
    return true;
  }
  text.remove_prefix(lead);  // mpn_set_str's top digit must not be zero
  thread_local std::vector<unsigned char> digits;
  digits.resize(text.size());
  // Plain pointers and a running maximum, so that the loop is vectorised.
  const char* in = text.data();
  unsigned char* out = digits.data();
  unsigned char largest = 0;
  for (std::size_t n = 0; n < text.size(); ++n) {
    auto d = static_cast<unsigned char>(in[n] - '0');
    out[n] = d;
    largest = d > largest ? d : largest;
  }
  if (largest > 9) return false;
  // Room for the largest number of that many digits, and the one limb more
  // mpn_set_str asks for.
  constexpr double bits_per_digit = 3.3219280948873626;
  auto room = static_cast<mp_size_t>(static_cast<double>(text.size()) * bits_per_digit / GMP_NUMB_BITS) + 2;
  mp_limb_t* limbs = mpz_limbs_write(z, room);
  mp_size_t used = mpn_set_str(limbs, digits.data(), digits.size(), 10);
  mpz_limbs_finish(z, negative ? -used : used);
  return true;
}
