#pragma once
// Natural numbers as arrays of limbs in base 10^18, least significant limb
// first. Base 10^18 keeps the conversion from and to digit strings linear (18
// digits per limb) while a limb product still fits in 128 bits.
#include <cstddef>
#include <cstdint>

namespace fast_limbs {

constexpr std::uint64_t base = 1000000000000000000ULL;
constexpr int digits_per_limb = 18;

// Number of limbs that n digits need.
inline std::size_t limbs_for_digits(std::size_t n) { return (n + digits_per_limb - 1) / digits_per_limb; }

// Reads the n digit characters at s (most significant first) into
// limbs_for_digits(n) limbs.
void from_digits(const char* s, std::size_t n, std::uint64_t* limbs);

// r[0 .. na + nb) = a * b. r must not overlap a or b; na and nb are at least 1.
void multiply(const std::uint64_t* a, std::size_t na, const std::uint64_t* b, std::size_t nb,
              std::uint64_t* r);

// Number of significant decimal digits of the n-limb number (0 for zero).
std::size_t count_digits(const std::uint64_t* limbs, std::size_t n);

// Writes the n-limb number as exactly `width` digit characters at dst, with
// zeros in front; width must be at least count_digits.
void to_digits(const std::uint64_t* limbs, std::size_t n, char* dst, std::size_t width);

// The product of the natural numbers spelt by the digit runs a (na digits) and
// b (nb digits), both at least one digit long, as *n_out limbs. The latest
// products of the thread are kept, and one asked for again is not formed
// anew: the two decimal types form the same products one after the other.
// The limbs stay valid until the next call on the same thread.
const std::uint64_t* product_of_digits(const char* a, std::size_t na, const char* b,
                                       std::size_t nb, std::size_t* n_out);

// to_digits for a product from product_of_digits (not yet replaced): the text
// of the latest width asked for is kept with the product, so the other decimal
// type's copy of the same product is written without dividing it out again.
void product_to_digits(const std::uint64_t* product, std::size_t n, char* dst, std::size_t width);

// True when the n characters at s are all decimal digits.
bool all_digits(const char* s, std::size_t n);

}  // namespace fast_limbs
