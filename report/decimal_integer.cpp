#include "decimal_integer.h"

#include <cstdint>
#include <cstring>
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

namespace {

// True when every character of `text` is `digit`; a loop the compiler vectorises.
bool all_of_digit(std::string_view text, char digit) {
  unsigned char differs = 0;
  for (char ch : text) differs |= static_cast<unsigned char>(ch ^ digit);
  return differs == 0;
}

}  // namespace

bool set_decimal_near(mpz_t z, std::string_view text, std::string_view near_digits, mpz_srcptr near,
                      unsigned long zeros, power_scratch& tens) {
  constexpr std::size_t low_places = 18;  // 10^18 < 2^63: d fits an unsigned long
  std::size_t lead = near_digits.find_first_not_of('0');
  if (lead == std::string_view::npos) return false;
  std::string_view y = near_digits.substr(lead);  // y * 10^zeros, without the zeros
  if (text.size() != y.size() + zeros || text.empty()) return false;
  // The difference y * 10^zeros - text, place by place from the right: its low
  // places give d, every higher place must be 0 and nothing may be borrowed at
  // the end. So above the low places the text holds 9s where the borrow runs
  // through the zeros, 0s where it does not, and once the borrow has stopped
  // the same digits as y.
  std::uint64_t d = 0, place = 1;
  int borrow = 0;
  std::size_t n = text.size();  // the places left of n are still to be compared
  auto subtract = [&](char y_digit) {
    --n;
    int r = (y_digit - '0') - (text[n] - '0') - borrow;
    borrow = r < 0 ? 1 : 0;
    return borrow ? r + 10 : r;
  };
  while (n > 0 && text.size() - n < low_places) {
    d += static_cast<std::uint64_t>(subtract(n - 1 < y.size() ? y[n - 1] : '0')) * place;
    place *= 10;
  }
  if (n > y.size()) {
    // The rest of the appended zeros, all at once.
    if (!all_of_digit(text.substr(y.size(), n - y.size()), borrow ? '9' : '0')) return false;
    n = y.size();
  }
  if (n > 0 && borrow) {
    // The borrow runs through y's zeros (9s in the text) to its next digit.
    std::size_t last = y.find_last_not_of('0', n - 1);  // y has a leading digit
    if (!all_of_digit(text.substr(last + 1, n - last - 1), '9')) return false;
    n = last + 1;
    if (subtract(y[last]) != 0) return false;
  }
  if (borrow || std::memcmp(text.data(), y.data(), n) != 0) return false;
  if (zeros > 0) mpz_mul(z, near, tens.of(zeros));
  else mpz_set(z, near);
  mpz_sub_ui(z, z, static_cast<unsigned long>(d));
  return true;
}
