// The column sum of the additions: eight digit columns at a time give what the
// column-by-column sum gives, for digits and for any other characters.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "digit_sum.h"
#include "my_floatI.h"

namespace {

// The digit-by-digit sum as the additions define it.
int column_by_column(const std::string& a, const std::string& b, std::string& out) {
  out.assign(a.size(), '?');
  int carry = 0;
  for (std::size_t k = a.size(); k-- > 0;) {
    int s = char_to_digit(a[k]) + char_to_digit(b[k]) + carry;
    carry = 0;
    if (s >= 10) {
      carry = 1;
      s -= 10;
    }
    out[k] = digit_to_char(s);
  }
  return carry;
}

void expect_same_sum(const std::string& a, const std::string& b) {
  std::string expected;
  const int expected_carry = column_by_column(a, b, expected);
  std::string got(a.size(), '?');
  const int carry = add_digit_columns(a.data(), b.data(), a.size(), &got[0]);
  EXPECT_EQ(got, expected) << a << " + " << b;
  EXPECT_EQ(carry, expected_carry) << a << " + " << b;
}

TEST(DigitSumTest, EightColumnsAtATimeAddAsColumnByColumn) {
  const struct {
    const char* a;
    const char* b;
  } cases[] = {
      {"", ""},
      {"9", "1"},
      {"99999999", "00000001"},             // a carry through a whole block
      {"999999999999999999", "000000000000000001"},  // and across blocks
      {"12345678901234567", "98765432109876543"},
      {"00000000000000000000", "00000000000000000000"},
      {"5555555555555555", "4444444444444445"},
      {"9999999:99999999", "0000000100000001"},  // a character past '9' in a block
      {"12/45678123456789", "1234567812345678"},  // one below '0'
      {"1234567\xc3" "12345678", "1234567812345678"},  // a byte above ASCII
  };
  for (const auto& c : cases) expect_same_sum(c.a, c.b);
}

TEST(DigitSumTest, RandomStringsOfEveryLengthAddAsColumnByColumn) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> digit('0', '9');
  std::uniform_int_distribution<int> any(1, 255);
  std::uniform_int_distribution<int> odd_one(0, 40);
  for (std::size_t length = 0; length < 70; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::string a(length, '0');
      std::string b(length, '0');
      for (std::size_t k = 0; k < length; ++k) {
        a[k] = static_cast<char>(odd_one(random) == 0 ? any(random) : digit(random));
        b[k] = static_cast<char>(round % 3 == 0 ? '9' - (a[k] - '0') % 10 : digit(random));
      }
      expect_same_sum(a, b);
    }
  }
}

}  // namespace
