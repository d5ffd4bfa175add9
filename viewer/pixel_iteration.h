#pragma once
// One pixel of the image: the iteration z <- z^2 + c run side by side in
// machine double, my_floatI and my_floatII, up to ten rounds. After each round
// the decimal parts are cut with approx, the two decimal types are checked
// against each other, and the round is traced to log.txt; a disagreement shows
// a message box and the computation goes on. The round count comes from the
// my_floatII arithmetic alone and selects the pixel's colour.
#include "column_log.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "pixel_record.h"
#include "win32.h"

// The colour of a pixel that escaped in round rounds, black for
// lab::rounds_per_point (never).
COLORREF pixel_colour(int rounds);

// Everything a pixel's iteration reads.
struct PixelInput {
  int i, j;
  double x0, y0;
  const my_floatI& x0I;
  const my_floatI& y0I;
  const my_floatII& x0II;
  const my_floatII& y0II;
  const my_floatI& pitch_I;
  const my_floatII& pitch_II;
  const my_floatI& two_I;
  const my_floatI& escape_bound_I;
  const my_floatII& two_II;
  const my_floatII& escape_bound_II;
};

// Where a pixel's groups and boxes go: straight to the column's log and to the
// screen (live), or into a record for later (recorded).
class PixelOutput {
 public:
  explicit PixelOutput(ColumnLog& log) : log_(&log), record_(nullptr), available_(log.available()) {}
  PixelOutput(PixelRecord& record, bool log_available)
      : log_(nullptr), record_(&record), available_(log_available) {}

  // Whether groups are kept (and the consistency tests run).
  bool log_available() const { return available_; }
  // The text a group is appended to, between group_begin and group_end.
  std::string& group_begin();
  void group_end();
  // A disagreement box: shown after the lines before it have gone out.
  void box(const char* text);

 private:
  ColumnLog* log_;
  PixelRecord* record_;
  bool available_;
};

// The iteration of pixel (in.i, in.j) for the point c given in the three
// arithmetics, with the pass's pitches and its constants 2 and 4.0: its groups
// and boxes go to out, and it returns the escape round, or lab::rounds_per_point
// when |z|^2 never exceeded 4; the caller paints pixel_colour of it. Leaves every
// input unchanged.
int compute_pixel(const PixelInput& in, PixelOutput& out);
