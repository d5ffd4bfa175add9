// The command line: the first column read as atoi reads it, saturated where
// atoi's value would overflow; more than one argument is refused.
#include <climits>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "arguments.h"

namespace {

// Every shape of text atoi reads (blanks, signs, digits and what follows them)
// and texts beyond the range of int, which saturate instead of wrapping. Where
// the value fits an int, atoi itself must read the same; then random texts of
// the same characters against strtol's value clamped to int.
TEST(Arguments, ReadAsAtoiReadsAndSaturate) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"0", 0},
      {"22", 22},
      {"480", 480},
      {"500", 500},
      {"+7", 7},
      {"+22", 22},
      {"-22", -22},
      {"-5", -5},
      {"-0", 0},
      {" 0022", 22},
      {"0000499", 499},
      {"00000000000000000000000000000000000001", 1},
      {" \t+498", 498},
      {" \t\n\v\f\r7", 7},
      {"  \t-12x", -12},
      {"12abc", 12},
      {"499abc", 499},
      {"12 34", 12},
      {"3.9", 3},
      {"1e3", 1},
      {"abc", 0},
      {"x12", 0},
      {"", 0},
      {"-", 0},
      {"+", 0},
      {"+-5", 0},
      {"-+5", 0},
      {"- 5", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-0000000000002147483648", INT_MIN},
      // Past INT_MAX: saturates (2^32 + 22 would wrap to 22).
      {"2147483648", INT_MAX},
      {"4294967318", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"99999999999999999999999999999999", INT_MAX},
      // Below INT_MIN: saturates (-(2^32 - 499) would wrap to 499).
      {"-4294966797", INT_MIN},
      {"-99999999999999999999", INT_MIN},
      {"-99999999999999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(parse_int_like_atoi(c.text), c.expected);
    const long long wide = std::strtoll(c.text, nullptr, 10);
    if (wide >= INT_MIN && wide <= INT_MAX) {
      EXPECT_EQ(std::atoi(c.text), c.expected) << "atoi reads it so";
    }
  }

  const char alphabet[] = " \t\n+-0123456789x.";
  std::mt19937 random(2024);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % (sizeof alphabet - 1)]);
    long long expected = std::strtoll(text.c_str(), nullptr, 10);
    if (expected > INT_MAX) expected = INT_MAX;
    if (expected < INT_MIN) expected = INT_MIN;
    ASSERT_EQ(parse_int_like_atoi(text.c_str()), expected) << "\"" << text << "\"";
  }
}

TEST(Arguments, NoneOrOneArgumentIsTaken) {
  const char* none[] = {"Pellinor"};
  const char* one[] = {"Pellinor", "480"};
  EXPECT_EQ(first_column_from_arguments(1, none), 22);
  EXPECT_EQ(first_column_from_arguments(2, one), 480);
  EXPECT_TRUE(arguments_accepted(1));
  EXPECT_TRUE(arguments_accepted(2));
  EXPECT_FALSE(arguments_accepted(3));
  EXPECT_FALSE(arguments_accepted(4));
}

}  // namespace
