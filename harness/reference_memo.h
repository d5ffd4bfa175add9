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
// Everything it keeps (texts, the values' limbs, the entries) lies in a few
// large blocks of its own, so that keeping a rendering allocates nothing as a
// rule and forgetting them all is one step, not a free per text.
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A rendering of a value's magnitude: the texts carry no sign. A rendering
// found in or kept by a memo points into the memo's memory and is valid until
// the memo is cleared.
struct rendered_value {
  std::string_view num;
  std::string_view den;
  std::string_view mpfr;
  int exponent = 0;
  // A my_floatII digit string and point_pos_r found equal to a non-zero value
  // of this magnitude (with the value's sign), or point -1.
  std::string_view verified_digits;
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
  // Keeps a copy of text as the rendering of |r| at `precision` bits, unless
  // the memo is full (or its memory cannot be had).
  void keep(mpq_srcptr r, int precision, const rendered_value& text);
  // The rendering the last find found or the last keep kept, or null.
  rendered_value* latest() const { return latest_; }
  // Records in v (held by this memo) that digits with point_pos_r `point`
  // equal its magnitude, unless the memo is full.
  void note_verified(rendered_value& v, const char* digits, int point);
  // Forgets every rendering; of its memory, the first block stays for the
  // next column's renderings and the rest is let go.
  void clear();
  std::size_t bytes() const { return bytes_; }

 private:
  struct entry;
  static std::uint64_t key_of(mpq_srcptr r, int precision);

  // n bytes aligned for limbs from the current block, or from a new one;
  // null when memory cannot be had.
  void* allocate(std::size_t n);
  // A copy of text in this memo's memory (empty when memory cannot be had:
  // *ok is then false).
  std::string_view copy_text(std::string_view text, bool* ok);
  // Places e in the table of slots, which grows to stay at most half full.
  bool insert(entry* e);

  struct block {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size;
  };
  std::vector<block> blocks_;
  std::size_t block_used_ = 0;    // bytes taken from the last block
  std::vector<entry*> slots_;     // open addressing on the key; null: free
  std::vector<std::size_t> used_; // the slots taken, for clearing them
  rendered_value* latest_ = nullptr;
  std::size_t bytes_ = 0;
  std::size_t limit_;
};
