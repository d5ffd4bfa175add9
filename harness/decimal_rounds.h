#pragma once
// The decimal side of the harness: fills the frame's extension points with the
// iteration in my_floatI and my_floatII, the truncated (approx) forms of each
// round's parts, the comparison of the two types, and the six reference checks
// per round against the exact rationals.
//
// The iteration always continues from the untruncated parts; the approx values
// only serve the comparisons and the checks of truncated values.
#include "my_floatI.h"
#include "my_floatII.h"
#include "reference.h"
#include "walk_extensions.h"

// The region bounds (lab_constants.h) in both types, built before the
// program's entry runs.
extern const my_floatI x_min_I, x_max_I, y_max_I, y_min_I;
extern const my_floatII x_min_II, x_max_II, y_max_II, y_min_II;

// The last argument of every approx call: fraction digits kept beyond the
// widest of the current parts and the step.
constexpr int approx_extra = 16;

class decimal_rounds : public walk_extensions {
 public:
  decimal_rounds() = default;
  ~decimal_rounds() override;

  void startup(const lab::size_step& width, const lab::size_step& height) override;
  void column_start() override;
  void row_advance() override;
  void column_advance() override;
  void point_start() override;
  round_answer decimal_round(int k) override;
  void release() override;
  // Every column start puts y back at the top, so a skipped column only has to
  // move x on.
  void skip_column(int height) override;

  const my_floatI& delta_I() const { return delta_I_; }
  const my_floatII& delta_II() const { return delta_II_; }

 private:
  // Per run.
  my_floatI step_w_I_, step_h_I_, dx_I_, dy_I_, delta_I_;
  my_floatII step_w_II_, step_h_II_, dx_II_, dy_II_, delta_II_;
  my_floatI x0I_, y0I_, two_I_, escape_bound_I_;
  my_floatII x0II_, y0II_, two_II_, escape_bound_II_;
  reference_state ref_;
  // Per point.
  my_floatI zr_I_, zi_I_;
  my_floatII zr_II_, zi_II_;
  int kept_ = 0;
};
