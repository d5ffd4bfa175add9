#pragma once
// The exact rational copy of the iteration, kept in GMP rationals beside the
// decimal types, and the operations that advance it through the grid and write
// its values out for the checks.
//
// Invariants: every rational stays canonical (GMP's operations keep it so); the
// state is only used between reference_init and reference_release, and release
// is harmless when the state is not initialised.
#include <gmp.h>

#include <cstddef>
#include <memory>

#include "reference_memo.h"

// The text buffers of one check, zero-filled when obtained, with their sizes.
// A buffer that could not be obtained is null. Released by the destructor.
struct check_buffers {
  char* num = nullptr;
  std::size_t num_size = 0;
  char* den = nullptr;
  std::size_t den_size = 0;
  char* mpfr_text = nullptr;
  std::size_t mpfr_size = 0;
  int precision = 0;  // bits of the MPFR rendering

  check_buffers() = default;
  check_buffers(const check_buffers&) = delete;
  check_buffers& operator=(const check_buffers&) = delete;
  ~check_buffers();
  bool complete() const { return num && den && mpfr_text; }
  // Frees the buffers; they are null afterwards.
  void release();
};

struct reference_state {
  mpq_t ref_x_min, ref_x_max, ref_y_max, ref_y_min;
  mpq_t ref_step_w, ref_step_h;
  mpq_t ref_dx, ref_dy, ref_delta;
  mpq_t ref_x, ref_y;
  mpq_t ref_two, ref_escape_bound;
  mpq_t ref_zr, ref_zi;
  mpq_t ref_real, ref_imaginary, ref_z2;
  mpq_t ref_real_approx, ref_imaginary_approx, ref_z2_approx;
  // real^2 and imaginary^2 as z2 formed them, and whether they are the squares
  // of the current zr and zi (after reference_accept), so that the next round's
  // real part does not form them again.
  mpq_t ref_real_sq, ref_imaginary_sq;
  bool parts_squared = false;
  bool z_squared = false;
  // Whether the cut parts are this round's exact parts (their cut kept every
  // digit) and z2 is this round's: z2_approx is then z2, not formed again.
  bool real_approx_exact = false;
  bool imaginary_approx_exact = false;
  bool z2_current = false;
  bool initialised = false;
  // The buffers of the checks, kept from one check to the next.
  check_buffers buffers;
  // The renderings of this column's values, for their second appearance.
  std::unique_ptr<rendering_memo> memo;
};

// Bytes of renderings a reference keeps at most.
constexpr std::size_t reference_memo_bytes = std::size_t{16} << 20;

// Initialises all 23 rationals from the region and step literals and derives
// the steps: delta is the grid's pitch from dx and dy (lab_rules.h).
void reference_init(reference_state& ref, const char* x_min, const char* x_max, const char* y_max,
                    const char* y_min, const char* step_w, const char* step_h);
// Clears all rationals once; later calls do nothing.
void reference_release(reference_state& ref);

void reference_start_column(reference_state& ref);  // y = y_max; the memo is emptied
void reference_start_point(reference_state& ref);   // z = 0
void reference_next_row(reference_state& ref);      // y -= delta
void reference_next_column(reference_state& ref);   // x += delta; the memo is emptied
// Whether this round's exact z2 has escaped (the laboratory's escape test).
bool reference_escaped(const reference_state& ref);
// z takes this round's exact real and imaginary parts.
void reference_accept(reference_state& ref);

// Bits with which a value of point_pos_r fraction digits is rendered:
// 53 * (point_pos_r / 15 + 2).
int check_precision(int point_pos_r);

// The computing operations: each computes its value from the current state,
// writes it into the buffers (numerator and denominator in decimal, the MPFR
// digits with the exponent in *exponent_out) and returns true; false when a
// buffer could not be obtained. A buffer too small for the value it must hold
// is replaced by a larger one first.
bool reference_real(reference_state& ref, check_buffers& buffers, int* exponent_out);
bool reference_imaginary(reference_state& ref, check_buffers& buffers, int* exponent_out);
bool reference_z2(reference_state& ref, check_buffers& buffers, int* exponent_out);
// The exact part of this round cut toward zero after kept - 1 fraction digits
// (no cut when kept is 0). length, the digit count of the untruncated value,
// is part of the check's interface; the cut works on the rational and needs it not.
bool reference_real_approx(reference_state& ref, check_buffers& buffers, int* exponent_out,
                           int length, int kept);
bool reference_imaginary_approx(reference_state& ref, check_buffers& buffers, int* exponent_out,
                                int length, int kept);
// The sum of the squares of the two cut parts.
bool reference_z2_approx(reference_state& ref, check_buffers& buffers, int* exponent_out);

// Cuts q in place toward zero after keep_digits decimal fraction digits (q must
// be a finite decimal fraction).
void cut_decimal_fraction(mpq_t q, int keep_digits);
