/*
 * Sets up, steps and tears down the exact rational state that the checks compare decimal results
 * with. reference_init derives the grid pitch and places x and y at x_min and y_max; the step
 * functions then move them by exact additions and subtractions, so no rounding gathers. Within a
 * point, the computing operations fill real, imaginary and z2, reference_escaped tests z2, and
 * reference_accept makes the parts the next z. Flags carried in the state tell those operations
 * which squares may be reused.
 */
#include "reference.h"

#include "lab_rules.h"

namespace {

// Every rational of the state, for initialising and clearing in one place.
template <typename F>
void for_each_rational(reference_state& ref, F f) {
  // A rational added to reference_state must be listed here too, or it would be used without
  // mpq_init and never cleared.
  mpq_ptr all[] = {ref.ref_x_min,  ref.ref_x_max,         ref.ref_y_max,   ref.ref_y_min,
                   ref.ref_step_w, ref.ref_step_h,        ref.ref_dx,      ref.ref_dy,
                   ref.ref_delta,  ref.ref_x,             ref.ref_y,       ref.ref_two,
                   ref.ref_escape_bound, ref.ref_zr,            ref.ref_zi,      ref.ref_real,
                   ref.ref_imaginary, ref.ref_z2,         ref.ref_real_approx,
                   ref.ref_imaginary_approx, ref.ref_z2_approx, ref.ref_real_sq,
                   ref.ref_imaginary_sq};
  for (mpq_ptr q : all) f(q);
}

}  // namespace

void reference_init(reference_state& ref, const char* x_min, const char* x_max, const char* y_max,
                    const char* y_min, const char* step_w, const char* step_h) {
  for_each_rational(ref, [](mpq_ptr q) { mpq_init(q); });
  ref.initialised = true;
  ref.memo = std::make_unique<rendering_memo>(reference_memo_bytes);
  // mpq_set_str does not reduce fractions, so the literals must already be in lowest terms.
  mpq_set_str(ref.ref_x_min, x_min, 10);
  mpq_set_str(ref.ref_x_max, x_max, 10);
  mpq_set_str(ref.ref_y_max, y_max, 10);
  mpq_set_str(ref.ref_y_min, y_min, 10);
  mpq_set_str(ref.ref_step_w, step_w, 10);
  mpq_set_str(ref.ref_step_h, step_h, 10);

  // With x from -2 to 1 and step_w 1/300, dx is 3 * 1/300 = 1/100.
  mpq_set(ref.ref_dx, ref.ref_x_max);
  mpq_sub(ref.ref_dx, ref.ref_dx, ref.ref_x_min);
  mpq_mul(ref.ref_dx, ref.ref_dx, ref.ref_step_w);
  mpq_set(ref.ref_dy, ref.ref_y_max);
  mpq_sub(ref.ref_dy, ref.ref_dy, ref.ref_y_min);
  mpq_mul(ref.ref_dy, ref.ref_dy, ref.ref_step_h);
  const bool pitch_is_dx = lab::pitch_is_dx(mpq_cmp(ref.ref_dx, ref.ref_dy), 0);
  mpq_set(ref.ref_delta, pitch_is_dx ? ref.ref_dx : ref.ref_dy);

  mpq_set(ref.ref_x, ref.ref_x_min);
  mpq_set(ref.ref_y, ref.ref_y_max);
  mpq_set_str(ref.ref_two, "2", 10);
  mpq_set_str(ref.ref_escape_bound, lab::escape_bound.rational, 10);
  mpq_ptr zeros[] = {ref.ref_zr, ref.ref_zi, ref.ref_real, ref.ref_imaginary, ref.ref_z2};
  for (mpq_ptr q : zeros) mpq_set_str(q, "0", 10);
  mpq_set(ref.ref_real_approx, ref.ref_real);
  mpq_set(ref.ref_imaginary_approx, ref.ref_imaginary);
  mpq_set(ref.ref_z2_approx, ref.ref_z2);
}

void reference_release(reference_state& ref) {
  // A failed check releases the state itself, so a later release must not clear the rationals
  // twice.
  if (!ref.initialised) return;
  for_each_rational(ref, [](mpq_ptr q) { mpq_clear(q); });
  ref.memo.reset();
  ref.buffers.release();
  ref.initialised = false;
}

void reference_start_column(reference_state& ref) {
  mpq_set(ref.ref_y, ref.ref_y_max);
  if (ref.memo) ref.memo->clear();
}

void reference_start_point(reference_state& ref) {
  mpq_set_str(ref.ref_zr, "0", 10);
  mpq_set_str(ref.ref_zi, "0", 10);
  ref.parts_squared = false;
  // The stored squares belong to the previous point; left set, this flag would make reference_real
  // use them for z = 0.
  ref.z_squared = false;
  ref.real_approx_exact = ref.imaginary_approx_exact = ref.z2_current = false;
}

void reference_next_row(reference_state& ref) { mpq_sub(ref.ref_y, ref.ref_y, ref.ref_delta); }

// A finished column's renderings are not met again: they are let go here, so
// that a worker between columns holds none.
void reference_next_column(reference_state& ref) {
  mpq_add(ref.ref_x, ref.ref_x, ref.ref_delta);
  if (ref.memo) ref.memo->clear();
}

bool reference_escaped(const reference_state& ref) {
  // z2 keeps its old value until reference_z2 runs, so that must come first in the round.
  return lab::escaped(mpq_cmp(ref.ref_z2, ref.ref_escape_bound), 0);
}

void reference_accept(reference_state& ref) {
  mpq_set(ref.ref_zr, ref.ref_real);
  mpq_set(ref.ref_zi, ref.ref_imaginary);
  // The squares formed for z2 are now those of zr and zi, which spares the next reference_real two
  // multiplications.
  ref.z_squared = ref.parts_squared;
  ref.parts_squared = false;
}
