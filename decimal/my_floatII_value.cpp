// my_floatII: construction, copying, assignment, release and zero padding.
#include <cstdlib>
#include <cstring>

#include "digit_alloc.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"

namespace {

const char kFormatError[] = "ERROR: number format maybe is not correct";

// A value-owned copy of s, or nullptr after reporting a failed allocation.
char* duplicate_digits(const char* s) {
  const std::size_t len = std::strlen(s);
  char* copy = alloc_digit_string(len + 1);
  if (!copy) {
    decimal_no_memory_line();
    return nullptr;
  }
  std::memcpy(copy, s, len + 1);
  return copy;
}

bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void write_padded(char* out, const char* digits, int len, int left, int right) {
  // Clamped before the casts below, where a negative count would become a huge size_t.
  if (left < 0) left = 0;
  if (right < 0) right = 0;
  // Digits "12" with left 1 and right 2 give "01200", terminated at index 5.
  std::memset(out, '0', static_cast<std::size_t>(left));
  std::memcpy(out + left, digits, static_cast<std::size_t>(len));
  std::memset(out + left + len, '0', static_cast<std::size_t>(right));
  out[left + len + right] = '\0';
}

my_floatII::my_floatII() : minus(false), digits(nullptr), point_pos_r(0) {}

// Every character but '.' is kept, offending ones included (each is reported);
// the characters after the last '.' are the fraction.
my_floatII::my_floatII(const char* literal) : minus(false), digits(nullptr), point_pos_r(0) {
  const char* body = literal ? literal : "";
  if (*body == '-' || *body == '+') {
    minus = (*body == '-');
    ++body;
  }
  std::size_t scanned = 0;
  std::size_t kept = 0;
  const char* last_point = nullptr;
  for (const char* c = body; *c; ++c, ++scanned) {
    if (*c == '.') {
      last_point = c;
      continue;
    }
    ++kept;
    if (!is_digit_char(*c)) decimal_error_line(kFormatError);
  }
#if DECIMAL_HARNESS
  if (scanned == 0) {
    decimal_error_line(kFormatError);
    decimal_end_program(-1);
  }
#endif
  point_pos_r = last_point ? static_cast<int>(body + scanned - last_point - 1) : 0;

  digits = alloc_digit_string(kept + 1);
  if (!digits) {
    decimal_no_memory_line();
    return;
  }
  char* out = digits;
  for (const char* c = body; *c; ++c) {
    if (*c != '.') *out++ = *c;
  }
  *out = '\0';
}

// A sign of -1 makes the value negative, any other gives a positive one. The string is copied, so
// the caller may reuse its buffer.
my_floatII::my_floatII(const char* digit_string, int sign, int point_pos_r_)
    : minus(sign == -1), digits(nullptr), point_pos_r(point_pos_r_) {
  digits = duplicate_digits(digits_or_empty(digit_string));
  if (digits) DECIMAL_TRACE_LINE("malloced at II 2: ", trace_address(digits), "\n");
}

my_floatII traced_result(const char* str, int sign, int point_pos_r) {
  const trace_text text = trace_string(str);
  DECIMAL_TRACE_LINE("str is ", text, ", at ", trace_address(str), "\n");
  my_floatII result(str, sign, point_pos_r);
  // The new digit string is a copy of str, as long as it.
  DECIMAL_TRACE_LINE("result.digits is at ", trace_address(result.digits), ", it is ",
                     result.digits ? trace_text{result.digits, text.size} : trace_literal(""),
                     "\n");
  return result;
}

// A value without a digit string copies as one without a digit string.
my_floatII::my_floatII(const my_floatII& other)
    : minus(other.minus), digits(nullptr), point_pos_r(other.point_pos_r) {
  if (!other.digits) return;
  digits = duplicate_digits(other.digits);
  if (digits) DECIMAL_TRACE_LINE("malloced at II 0: ", trace_address(digits), "\n");
}

my_floatII& my_floatII::operator=(const my_floatII& other) {
  // Without this test the release below would free the very string to be copied.
  if (this == &other) return *this;
  minus = other.minus;
  point_pos_r = other.point_pos_r;
  free_digit_string(digits);
  // Cleared at once, because the early return below would otherwise leave a freed pointer for the
  // destructor.
  digits = nullptr;
  if (!other.digits) return *this;
  digits = duplicate_digits(other.digits);
  if (digits) DECIMAL_TRACE_LINE("malloced at II 1: ", trace_address(digits), "\n");
  return *this;
}

my_floatII::~my_floatII() {
  if (!digits) return;
  DECIMAL_TRACE_LINE("to free ", trace_address(digits), "\n");
  free_digit_string(digits);
  digits = nullptr;
}

bool pad_in_place(my_floatII& x, int left, int right) {
  if (left < 0) left = 0;
  if (right < 0) right = 0;
  const int len = digit_count(x);
  char* padded = alloc_digit_string(padded_size(len, left, right));
  if (!padded) {
    decimal_no_memory_line();
    return false;
  }
  write_padded(padded, digits_of(x), len, left, right);
  free_digit_string(x.digits);
  x.digits = padded;
  x.point_pos_r += right;
  return true;
}

// A failed allocation is reported and leaves the value as it was, so that the
// number it holds is never lost.
void my_floatII::pad_zeros(int left, int right) { pad_in_place(*this, left, right); }

// The value itself stays unchanged. The caller owns the result and releases it as scratch memory,
// not with free_digit_string.
char* my_floatII::padded_digits(int left, int right) const {
  const int len = digit_count(*this);
  char* padded = alloc_scratch(padded_size(len, left, right));
  write_padded(padded, digits_of(*this), len, left, right);
  return padded;
}
