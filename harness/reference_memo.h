#pragma once
// The renderings of reference values (numerator and denominator in decimal, the
// MPFR digits and exponent) kept for reuse. Within a column the same value
// comes back: a check of an uncut part renders the part a second time, and the
// grid's rows below the real axis meet the conjugates of the rows above it,
// whose real parts and squared magnitudes are the same and whose imaginary
// parts differ in sign only. A rendering is kept for the value's magnitude,
// so one rendering serves both signs.
//
// The memo holds at most a fixed number of bytes; past that it keeps nothing
// more, so memory stays bounded however many columns are computed at once.
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// A rendering of a value's magnitude: the texts carry no sign.
struct rendered_value {
  std::string num;
  std::string den;
  std::string mpfr;
  int exponent = 0;
  // A my_floatII digit string and point_pos_r found equal to a non-zero value
  // of this magnitude (with the value's sign), or point -1.
  std::string verified_digits;
  int verified_point = -1;
};

class rendering_memo {
 public:
  explicit rendering_memo(std::size_t byte_limit);
  rendering_memo(const rendering_memo&) = delete;
  rendering_memo& operator=(const rendering_memo&) = delete;
  ~rendering_memo();

  // The kept rendering of |r| at `precision` bits, or null.
  const rendered_value* find(mpq_srcptr r, int precision);
  // Keeps the rendering of |r| at `precision` bits unless the memo is full.
  void keep(mpq_srcptr r, int precision, rendered_value text);
  // The rendering the last find found or the last keep kept, or null.
  rendered_value* latest() const { return latest_; }
  // Records in v (held by this memo) that digits with point_pos_r `point`
  // equal its magnitude, unless the memo is full.
  void note_verified(rendered_value& v, const char* digits, int point);
  // Forgets every rendering.
  void clear();
  std::size_t bytes() const { return bytes_; }

 private:
  struct entry;
  static std::uint64_t key_of(mpq_srcptr r, int precision);

  std::unordered_multimap<std::uint64_t, std::unique_ptr<entry>> entries_;
  rendered_value* latest_ = nullptr;
  std::size_t bytes_ = 0;
  std::size_t limit_;
};
