#include "pixel_iteration.h"

#include <cstring>

#include "digit_alloc.h"
#include "text_append.h"
#include "framework.h"
#include "lab_constants.h"
#include "lab_rules.h"
#include "log_lines.h"
#include "test_seam.h"

namespace {

// Buffers for the logged part (lab::shown_z2_digits) of z2_I and z2_II, one pair per thread that
// iterates pixels; zeroed every round, so the byte after the copied text is
// always a terminator.
thread_local char z2_I_text[lab::shown_z2_digits + 1];
thread_local char z2_II_text[lab::shown_z2_digits + 1];

// Fraction digits approx keeps beyond the widest current part and the pitch.
constexpr int kExtraDigits = 16;

const char* sign_mark(bool minus) { return minus ? "-" : " "; }
const char* text(const char* digits) { return digits_or_empty(digits); }
int length(const char* digits) { return static_cast<int>(std::strlen(text(digits))); }

void log_pixel_start(PixelOutput& out, int i, int j) {
  if (!out.log_available()) return;
  append_pieces(out.group_begin(), "(i,j)(", i, " ", j, ")\n");
  out.group_end();
}

void log_start_point(PixelOutput& out, const my_floatI& x0I, const my_floatI& y0I,
                     const my_floatII& x0II, const my_floatII& y0II) {
  if (!out.log_available()) return;
  std::string& g = out.group_begin();
  append_pieces(g, "(x0I y0I) is (", sign_mark(x0I.minus), text(x0I.digits), ",",
                sign_mark(y0I.minus), text(y0I.digits), ")\n");
  append_pieces(g, "(x0II y0II) is (", sign_mark(x0II.minus), text(x0II.digits), ",",
                sign_mark(y0II.minus), text(y0II.digits), ")\n");
  out.group_end();
}

void log_machine(PixelOutput& out, int k, double real, double imag, double z2) {
  if (!out.log_available()) return;
  std::string& g = out.group_begin();
  g.append(lab::machine_line::start);
  append_int(g, k);
  g.append(lab::machine_line::real);
  append_fixed32(g, real);
  g.append(lab::machine_line::imag);
  append_fixed32(g, imag);
  g.append(lab::machine_line::z2);
  append_fixed32(g, z2);
  g.push_back('\n');
  out.group_end();
}

// The real-part or imaginary-part group: one line when the two truncated
// values agree, else both values, an error line and a message box. The test
// runs only when the group is kept.
void log_part(PixelOutput& out, const char* name, const my_floatI& part_I,
              const my_floatII& part_II, const char* box_text) {
  if (!out.log_available()) return;
  const bool consistent = is_consistent(part_I, part_II);
  std::string& g = out.group_begin();
  if (consistent) {
    append_pieces(g, "my floatI(==II) approx: ", name, "_I_approx(len:", length(part_I.digits),
                  "): ", sign_mark(part_I.minus), text(part_I.digits), ", \n");
    out.group_end();
    return;
  }
  append_pieces(g, "my floatI approx: ", name, "_I(len:", length(part_I.digits), "): ",
                sign_mark(part_I.minus), text(part_I.digits), ", \n");
  append_pieces(g, "my floatII approx: ", name, "_II(len:", length(part_II.digits), "): ",
                sign_mark(part_II.minus), text(part_II.digits), ", \n");
  append_pieces(g, "---ERROR---: ", name, "_I_approx and ", name, "_II_approx NOT consistent.\n\n");
  out.group_end();
  out.box(box_text);
}

// Copies at most lab::shown_z2_digits characters of digits into a zeroed buffer.
void copy_logged_digits(char* buffer, const char* digits) {
  const std::size_t n = std::strlen(text(digits));
  std::memcpy(buffer, text(digits), n < lab::shown_z2_digits ? n : lab::shown_z2_digits);
}

void log_z2(PixelOutput& out, const my_floatI& z2_I, const my_floatII& z2_II) {
  if (!out.log_available()) return;
  copy_logged_digits(z2_I_text, z2_I.digits);
  copy_logged_digits(z2_II_text, z2_II.digits);
  std::string& g = out.group_begin();
  append_pieces(g, " z2_I(len:", length(z2_I.digits), "):", sign_mark(z2_I.minus), z2_I_text,
                "\n");
  append_pieces(g, " z2_II(len:", length(z2_II.digits), ", point_pos_r:", z2_II.point_pos_r, "):",
                sign_mark(z2_II.minus), z2_II_text, "\n\n");
  out.group_end();
  // The test's operands are built after the group's lines, as its trace shows.
  if (!is_consistent(z2_I, z2_II)) {
    out.group_begin().append("---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n");
    out.group_end();
    out.box("ERROR: (approx of) z2_I and z2_II NOT consistent!");
  }
}

void log_lengths(PixelOutput& out, const my_floatI& real_I, const my_floatI& imaginary_I,
                 const my_floatI& z2_I, const my_floatII& real_II, const my_floatII& imaginary_II,
                 const my_floatII& z2_II) {
  if (!out.log_available()) return;
  std::string& g = out.group_begin();
  append_pieces(g, " I.THREE NUMBERS LENGTHS ARE:", length(real_I.digits), ",",
                length(imaginary_I.digits), ",", length(z2_I.digits), "\n");
  append_pieces(g, "II.THREE NUMBERS LENGTHS ARE:", length(real_II.digits), ",",
                length(imaginary_II.digits), ",", length(z2_II.digits), "\n\n");
  out.group_end();
}

void log_end(PixelOutput& out, int rounds) {
  if (!out.log_available()) return;
  append_pieces(out.group_begin(), " Iterate ", rounds, " rounds.\n");
  out.group_end();
}

}  // namespace

std::string& PixelOutput::group_begin() {
  if (log_) return log_->pending();
  return record_->text;
}

void PixelOutput::group_end() {
  if (record_) record_->cut(PixelRecord::Kind::log);
}

// Live, the lines before the box go out first: the box may run a nested pass
// that appends to the same file, and they must stay ahead of what it writes.
void PixelOutput::box(const char* box_text) {
  if (log_) {
    log_->write_out();
    AfxMessageBox(box_text, MB_OK);
    return;
  }
  record_->text.append(box_text);
  record_->cut(PixelRecord::Kind::box);
}

COLORREF pixel_colour(int rounds) {
  return rounds < lab::rounds_per_point ? lab::round_colour(rounds) : RGB(0, 0, 0);
}

int compute_pixel(const PixelInput& in, PixelOutput& out) {
  log_pixel_start(out, in.i, in.j);
  double zr = 0.0;
  double zi = 0.0;
  log_start_point(out, in.x0I, in.y0I, in.x0II, in.y0II);
  my_floatI zr_I("0");
  my_floatI zi_I("0");
  my_floatII zr_II("0");
  my_floatII zi_II("0");
  const viewer_test_seam::RealPartPerturbation perturb = viewer_test_seam::real_part_perturbation();
  int k = 0;

  while (k < lab::rounds_per_point) {
    // Machine double: traced, but it neither ends the loop nor counts; once
    // escaped, its z stays, so later rounds repeat the same values.
    const double real = zr * zr - zi * zi + in.x0;
    const double imag = ((2.0 * zr) * zi) + in.y0;
    const double z2 = real * real + imag * imag;
    log_machine(out, k, real, imag, z2);
    if (!lab::escaped(z2, lab::escape_bound.value)) {
      zr = real;
      zi = imag;
    }

    std::memset(z2_I_text, 0, sizeof z2_I_text);
    std::memset(z2_II_text, 0, sizeof z2_II_text);

    // Both approx calls of a round cut with the z of the round's start.
    const my_floatI zi_sq_I = zi_I * zi_I;
    const my_floatI zr_sq_I = zr_I * zr_I;
    const my_floatI real_I = (zr_sq_I - zi_sq_I) + in.x0I;
    const my_floatI real_I_approx = approx(zr_I, zi_I, in.pitch_I, real_I, kExtraDigits);

    const my_floatII zi_sq_II = zi_II * zi_II;
    const my_floatII zr_sq_II = zr_II * zr_II;
    const my_floatII real_II = (zr_sq_II - zi_sq_II) + in.x0II;
    my_floatII real_II_approx = approx(zr_II.point_pos_r, zi_II.point_pos_r,
                                       in.pitch_II.point_pos_r, real_II, kExtraDigits);
    if (perturb) perturb(in.i, in.j, k, real_II_approx);

    log_part(out, "real", real_I_approx, real_II_approx,
             "ERROR: (approx of) real_I and real_II NOT consistent!");

    const my_floatI imaginary_I = ((in.two_I * zr_I) * zi_I) + in.y0I;
    const my_floatI imaginary_I_approx = approx(zr_I, zi_I, in.pitch_I, imaginary_I, kExtraDigits);
    const my_floatII imaginary_II = ((in.two_II * zr_II) * zi_II) + in.y0II;
    const my_floatII imaginary_II_approx = approx(zr_II.point_pos_r, zi_II.point_pos_r,
                                                  in.pitch_II.point_pos_r, imaginary_II,
                                                  kExtraDigits);

    log_part(out, "imaginary", imaginary_I_approx, imaginary_II_approx,
             "ERROR: (approx of) imaginary_I and imaginary_II NOT consistent!");

    const my_floatI real_sq_I = real_I_approx * real_I_approx;
    const my_floatII real_sq_II = real_II_approx * real_II_approx;
    const my_floatI imaginary_sq_I = imaginary_I_approx * imaginary_I_approx;
    const my_floatII imaginary_sq_II = imaginary_II_approx * imaginary_II_approx;
    const my_floatI z2_I = real_sq_I + imaginary_sq_I;
    const my_floatII z2_II = real_sq_II + imaginary_sq_II;

    log_z2(out, z2_I, z2_II);
    log_lengths(out, real_I_approx, imaginary_I_approx, z2_I, real_II_approx, imaginary_II_approx,
                z2_II);

    // Type I freezes once it has escaped; only type II decides the count.
    if (!lab::escaped(z2_I, in.escape_bound_I)) {
      zr_I = real_I_approx;
      zi_I = imaginary_I_approx;
    }
    if (lab::escaped(z2_II, in.escape_bound_II)) break;
    zr_II = real_II_approx;
    zi_II = imaginary_II_approx;
    ++k;
  }

  log_end(out, k);
  return k;
}
