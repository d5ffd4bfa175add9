// Fuzz target: the literal constructors of both decimal types on arbitrary bytes
// (non-digits, signs alone, several points, very long inputs), then every
// operation on the values they give.
//
// The input up to its first NUL byte is the literal. The constructors must give
// the fields the literal spells: my_floatI copies the body after an optional sign
// verbatim and points at its first '.'; my_floatII drops every '.', counts the
// digits behind the last one, and writes one error line per character that is
// neither a digit nor '.'. Values with such characters make meaningless numbers
// in the arithmetic, but every operation must still stay inside its memory
// (the sanitizers watch that) and give back well-terminated strings.
//
// The harness build ends the process on an empty literal (my_floatI) or an empty
// digit part (my_floatII); those inputs are skipped there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "digit_alloc.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "zero_log.h"

namespace {

std::string current_literal;

[[noreturn]] void fail(const char* what, int line) {
  std::fprintf(stderr, "fuzz_literal: %s (line %d) for literal of %zu bytes:", what, line,
               current_literal.size());
  for (unsigned char c : current_literal) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

#define CHECK(cond)                     \
  do {                                  \
    if (!(cond)) fail(#cond, __LINE__); \
  } while (0)

const char kFormatError[] = "ERROR: number format maybe is not correct";

int count_lines(const std::string& text, const char* line) {
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

bool is_sign(char c) { return c == '-' || c == '+'; }

// The digit algorithms multiply in time quadratic in the length; beyond this
// length only construction, copies, conversions and comparisons are exercised,
// so that very long literals still run many times a second.
constexpr std::size_t kArithmeticLength = 512;
bool arithmetic_length(const std::string& literal) { return literal.size() <= kArithmeticLength; }

void check_value_I(const std::string& literal) {
  const bool has_sign = !literal.empty() && is_sign(literal[0]);
  const std::string body = has_sign ? literal.substr(1) : literal;
  std::ostringstream out;
  std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
  my_floatI v(literal.c_str());
  std::cout.rdbuf(saved);
  CHECK(out.str().empty());
  CHECK(v.minus == (has_sign && literal[0] == '-'));
  CHECK(v.digits && body == v.digits);
  const std::size_t point = body.find('.');
  CHECK(v.point_pos == (point == std::string::npos ? -1 : static_cast<int>(point)));

  my_floatI copy(v);
  CHECK(std::strcmp(digits_or_empty(copy.digits), v.digits) == 0);
  const my_floatI& same = copy;
  copy = same;  // self-assignment keeps the value
  CHECK(std::strcmp(digits_or_empty(copy.digits), v.digits) == 0);
  my_floatI neg = negate_float(v);
  CHECK(neg.minus != v.minus && std::strcmp(digits_or_empty(neg.digits), v.digits) == 0);
  (void)is_zero(v);
  my_floatII converted(v);
  my_floatI back(converted);
  (void)back;
  const my_floatI partner("-1.5");
  (void)(v == partner);
  (void)(v > partner);
  (void)(partner > v);
  if (!arithmetic_length(literal)) return;

  // Arithmetic reads non-digits as c - '0'; only memory safety is at stake here.
  my_floatI sum = v + partner, diff = partner - v, prod = v * partner, prod2 = partner * v;
  for (const my_floatI* r : {&sum, &diff, &prod, &prod2}) (void)std::strlen(digits_or_empty(r->digits));
  my_floatI cut = approx(partner, partner, partner, v, 2);
  (void)std::strlen(digits_or_empty(cut.digits));
}

void check_value_II(const std::string& literal) {
  const bool has_sign = !literal.empty() && is_sign(literal[0]);
  const std::string body = has_sign ? literal.substr(1) : literal;
  std::string expected_digits;
  int bad = 0, behind_last_point = 0;
  for (char c : body) {
    if (c == '.') {
      behind_last_point = 0;
      continue;
    }
    if (c < '0' || c > '9') ++bad;
    expected_digits.push_back(c);
    ++behind_last_point;
  }
  std::ostringstream out;
  std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
  my_floatII v(literal.c_str());
  std::cout.rdbuf(saved);
  CHECK(count_lines(out.str(), kFormatError) == bad);
  CHECK(v.minus == (has_sign && literal[0] == '-'));
  CHECK(v.digits && expected_digits == v.digits);
  CHECK(v.point_pos_r == (body.find('.') == std::string::npos ? 0 : behind_last_point));

  my_floatII copy(v);
  CHECK(std::strcmp(digits_or_empty(copy.digits), v.digits) == 0);
  const my_floatII& same = copy;
  copy = same;
  CHECK(std::strcmp(digits_or_empty(copy.digits), v.digits) == 0);
  my_floatII neg = negate_float(v);
  CHECK(neg.minus != v.minus);
  (void)is_zero(v);
  my_floatI converted(v);
  my_floatII back(converted);
  CHECK(std::strcmp(digits_or_empty(back.digits), v.digits) == 0);
  CHECK(back.point_pos_r == v.point_pos_r);
  const my_floatII partner("-1.5");
  (void)(v == partner);
  (void)(v > partner);
  (void)(partner > v);
  if (!arithmetic_length(literal)) return;

  my_floatII sum = v + partner, diff = partner - v, prod = v * partner, prod2 = partner * v;
  for (const my_floatII* r : {&sum, &diff, &prod, &prod2}) (void)std::strlen(digits_or_empty(r->digits));
  my_floatII padded(v);
  padded.pad_zeros(2, 3);
  char* raw = v.padded_digits(1, 1);
  CHECK(std::strlen(raw) == std::strlen(v.digits) + 2);
  std::free(raw);
#if DECIMAL_HARNESS
  int kept = 0;
  my_floatII cut = approx(1, 1, 1, v, 2, &kept);
#else
  my_floatII cut = approx(1, 1, 1, v, 2);
#endif
  (void)std::strlen(digits_or_empty(cut.digits));
  (void)is_consistent(converted, v);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The viewer build traces every allocation through printf: keep it off the terminal.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string zero_lines;
  zero_log_capture(&zero_lines);
  const void* nul = std::memchr(data, 0, size);
  current_literal.assign(reinterpret_cast<const char*>(data),
                         nul ? static_cast<const std::uint8_t*>(nul) - data : size);
  const bool empty = current_literal.empty();
  const bool sign_alone = current_literal.size() == 1 && is_sign(current_literal[0]);
  if (!(DECIMAL_HARNESS && empty)) check_value_I(current_literal);
  if (!(DECIMAL_HARNESS && (empty || sign_alone))) check_value_II(current_literal);
  zero_log_capture(nullptr);
  return 0;
}
