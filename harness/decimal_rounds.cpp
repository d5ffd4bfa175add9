#include "decimal_rounds.h"

#include <cstring>
#include <utility>

#include "check_hooks.h"
#include "digit_alloc.h"
#include "lab_rules.h"
#include "output.h"
#include "reference_check.h"
#include "round_log.h"

namespace {

const char* sign_mark(bool minus) { return minus ? "-" : " "; }

int length_of(const char* digits) { return static_cast<int>(std::strlen(digits_or_empty(digits))); }

// Runs reference check `check` on value, letting a test change the value first.
int checked(reference_state& ref, int check, my_floatII& value, int length = 0, int kept = 0) {
  // value is the caller's own variable, so a test's change before check 1 or 3 also enters the
  // squares and the next z.
  if (check_hooks::before_check) check_hooks::before_check(check, value);
  return run_reference_check(ref, check, value, length, kept);
}

// to takes from's number by exchanging their parts (from keeps to's old one):
// the round's parts become the next z without copying their digits.
template <typename Value>
void take_parts(Value& to, Value& from) {
  std::swap(to.minus, from.minus);
  std::swap(to.digits, from.digits);
}
void take(my_floatI& to, my_floatI& from) {
  take_parts(to, from);
  std::swap(to.point_pos, from.point_pos);
}
void take(my_floatII& to, my_floatII& from) {
  take_parts(to, from);
  // The point position has to travel with its digits: 125 is 1.25 at position 2 but 12.5 at
  // position 1.
  std::swap(to.point_pos_r, from.point_pos_r);
}

}  // namespace

// Covers walks that end before release(); after a complete walk ref_ is released here a second
// time, which reference_release has to accept.
decimal_rounds::~decimal_rounds() { reference_release(ref_); }

void decimal_rounds::startup(const lab::size_step& width, const lab::size_step& height) {
  step_w_I_ = my_floatI(width.decimal_step);
  step_h_I_ = my_floatI(height.decimal_step);
  step_w_II_ = my_floatII(width.decimal_step);
  step_h_II_ = my_floatII(height.decimal_step);

  log_line("To calc delta...\n");
  // Range times decimal step stands where the machine walk divides the range by the width.
  dx_I_ = (x_max_I - x_min_I) * step_w_I_;
  dy_I_ = (y_max_I - y_min_I) * step_h_I_;
  dx_II_ = (x_max_II - x_min_II) * step_w_II_;
  dy_II_ = (y_max_II - y_min_II) * step_h_II_;
  log_line("Ended calc delta\n");

  // One pitch serves both axes: the same delta moves x and y.
  delta_I_ = lab::pitch(dx_I_, dy_I_);
  delta_II_ = lab::pitch(dx_II_, dy_II_);

  x0I_ = x_min_I;
  y0I_ = y_max_I;
  two_I_ = my_floatI("2");
  escape_bound_I_ = my_floatI(lab::escape_bound.decimal);
  x0II_ = x_min_II;
  y0II_ = y_max_II;
  two_II_ = my_floatII("2");
  escape_bound_II_ = my_floatII(lab::escape_bound.decimal);

  // The reference gets the rational texts, so that no decimal arithmetic enters its start values.
  reference_init(ref_, lab::x_min.rational, lab::x_max.rational, lab::y_max.rational, lab::y_min.rational,
                 width.rational_step, height.rational_step);
}

void decimal_rounds::column_start() {
  y0I_ = y_max_I;
  y0II_ = y_max_II;
  reference_start_column(ref_);
}

void decimal_rounds::row_advance() {
  // y is a running difference, y_max - 3 * delta after three rows, so rows outside the plan have
  // to pass through here too.
  y0I_ = y0I_ - delta_I_;
  y0II_ = y0II_ - delta_II_;
  reference_next_row(ref_);
}

void decimal_rounds::column_advance() {
  // Only startup sets x to the left edge, so a column left out without this step would shift the
  // later ones.
  x0I_ = x0I_ + delta_I_;
  x0II_ = x0II_ + delta_II_;
  reference_next_column(ref_);
}

void decimal_rounds::point_start() {
  {
    log_group log;
    log.add("(x0I y0I) is (", sign_mark(x0I_.minus), digits_or_empty(x0I_.digits), ",",
            sign_mark(y0I_.minus), digits_or_empty(y0I_.digits), ")\n");
    log.add("(x0II y0II) is (", sign_mark(x0II_.minus), digits_or_empty(x0II_.digits), ",",
            sign_mark(y0II_.minus), digits_or_empty(y0II_.digits), ")\n");
  }
  // From z = 0 the first round yields the point itself, x0 and y0.
  zr_I_ = my_floatI("0");
  zi_I_ = my_floatI("0");
  zr_II_ = my_floatII("0");
  zi_II_ = my_floatII("0");
  reference_start_point(ref_);
  kept_ = 0;
}

// The new parts stay in locals until the end, because the imaginary part needs the old real one.
// With z = 1 + 1i and c = -1 + 0.5i the real part becomes -1 and the imaginary part 2 * 1 * 1 +
// 0.5 = 2.5; with zr already replaced it would come out as -1.5.
round_answer decimal_rounds::decimal_round(int /*k*/) {
  // Real part; the square of the imaginary part is formed first.
  my_floatI zi2_I = zi_I_ * zi_I_;
  my_floatI zr2_I = zr_I_ * zr_I_;
  my_floatI real_I = zr2_I - zi2_I + x0I_;
  my_floatI real_I_approx = approx(zr_I_, zi_I_, delta_I_, real_I, approx_extra);
  my_floatII zi2_II = zi_II_ * zi_II_;
  my_floatII zr2_II = zr_II_ * zr_II_;
  my_floatII real_II = zr2_II - zi2_II + x0II_;
  my_floatII real_II_approx = approx(zr_II_.point_pos_r, zi_II_.point_pos_r,
                                     delta_II_.point_pos_r, real_II, approx_extra, &kept_);
  log_part_comparison(round_part::real, real_I, real_I_approx, real_II_approx);
  if (int code = checked(ref_, 1, real_II)) return round_ends_program(code);
  if (int code = checked(ref_, 2, real_II_approx, length_of(real_II.digits), kept_))
    return round_ends_program(code);

  // Imaginary part.
  my_floatI imaginary_I = (two_I_ * zr_I_) * zi_I_ + y0I_;
  my_floatI imaginary_I_approx = approx(zr_I_, zi_I_, delta_I_, imaginary_I, approx_extra);
  my_floatII imaginary_II = (two_II_ * zr_II_) * zi_II_ + y0II_;
  // kept_ is shared by both parts, so check 2 has to run before this call and check 4 after it.
  my_floatII imaginary_II_approx = approx(zr_II_.point_pos_r, zi_II_.point_pos_r,
                                          delta_II_.point_pos_r, imaginary_II, approx_extra,
                                          &kept_);
  log_part_comparison(round_part::imaginary, imaginary_I, imaginary_I_approx, imaginary_II_approx);
  if (int code = checked(ref_, 3, imaginary_II)) return round_ends_program(code);
  if (int code = checked(ref_, 4, imaginary_II_approx, length_of(imaginary_II.digits), kept_))
    return round_ends_program(code);

  // z2 of the exact parts (the iteration's) and of the truncated ones (logged
  // and checked only).
  my_floatI real_I_sq = real_I * real_I;
  my_floatI real_I_approx_sq = real_I_approx * real_I_approx;
  my_floatII real_II_sq = real_II * real_II;
  my_floatII real_II_approx_sq = real_II_approx * real_II_approx;
  my_floatI imaginary_I_sq = imaginary_I * imaginary_I;
  my_floatI imaginary_I_approx_sq = imaginary_I_approx * imaginary_I_approx;
  my_floatII imaginary_II_sq = imaginary_II * imaginary_II;
  my_floatII imaginary_II_approx_sq = imaginary_II_approx * imaginary_II_approx;
  my_floatI z2_I = real_I_sq + imaginary_I_sq;
  my_floatI z2_I_approx = real_I_approx_sq + imaginary_I_approx_sq;
  my_floatII z2_II = real_II_sq + imaginary_II_sq;
  my_floatII z2_II_approx = real_II_approx_sq + imaginary_II_approx_sq;

  // Logged ahead of checks 5 and 6, so that the values are in the log even when one of these ends
  // the program.
  log_z2_group(z2_I, z2_I_approx, z2_II, z2_II_approx);
  log_lengths_group(
      {length_of(real_I.digits), length_of(imaginary_I.digits), length_of(z2_I.digits)},
      {length_of(real_I_approx.digits), length_of(imaginary_I_approx.digits),
       length_of(z2_I_approx.digits)},
      {length_of(real_II.digits), length_of(imaginary_II.digits), length_of(z2_II.digits)},
      {length_of(real_II_approx.digits), length_of(imaginary_II_approx.digits),
       length_of(z2_II_approx.digits)});
  if (int code = checked(ref_, 5, z2_II)) return round_ends_program(code);
  if (int code = checked(ref_, 6, z2_II_approx)) return round_ends_program(code);

  // The reference moves on only after the six checks, which concern this round's values.
  if (!reference_escaped(ref_)) reference_accept(ref_);
  // Type I escaping ends the point before either decimal z moves on.
  if (lab::escaped(z2_I, escape_bound_I_)) return round_escaped;
  take(zr_I_, real_I);
  take(zi_I_, imaginary_I);
  if (lab::escaped(z2_II, escape_bound_II_)) return round_escaped;
  take(zr_II_, real_II);
  take(zi_II_, imaginary_II);
  return round_go_on;
}

void decimal_rounds::release() { reference_release(ref_); }

void decimal_rounds::skip_column(int /*height*/) { column_advance(); }
