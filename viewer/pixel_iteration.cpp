#include "pixel_iteration.h"

#include <cstdio>
#include <cstring>

#include "digit_alloc.h"
#include "framework.h"
#include "viewer_constants.h"

namespace {

// The z2 values are logged with at most this many characters of their digits.
constexpr std::size_t kLoggedDigits = 200;
// Program-wide buffers for the logged part of z2_I and z2_II; zeroed every
// round, so the byte after the copied text is always a terminator.
char z2_I_text[kLoggedDigits + 1];
char z2_II_text[kLoggedDigits + 1];

// Fraction digits approx keeps beyond the widest current part and the pitch.
constexpr int kExtraDigits = 16;

pixel_iteration_testing::RealPartPerturbation g_real_part_perturbation = nullptr;

const char* sign_mark(bool minus) { return minus ? "-" : " "; }
const char* text(const char* digits) { return digits_or_empty(digits); }
int length(const char* digits) { return static_cast<int>(std::strlen(text(digits))); }

// Every group of lines is appended and the file closed right after it, so
// nothing is lost when the process ends abruptly. Null when it cannot open.
std::FILE* open_log() { return std::fopen("log.txt", "at"); }

// Shows the disagreement box while the group's file is still open. Its lines
// are flushed first: the box may run a nested pass that appends to the same
// file, and the group must stay ahead of what that pass writes.
void report_disagreement(std::FILE* log, const char* box_text) {
  std::fflush(log);
  AfxMessageBox(box_text, MB_OK);
}

void log_pixel_start(int i, int j) {
  if (std::FILE* log = open_log()) {
    std::fprintf(log, "(i,j)(%d %d)\n", i, j);
    std::fclose(log);
  }
}

void log_start_point(const my_floatI& x0I, const my_floatI& y0I, const my_floatII& x0II,
                     const my_floatII& y0II) {
  if (std::FILE* log = open_log()) {
    std::fprintf(log, "(x0I y0I) is (%s%s,%s%s)\n", sign_mark(x0I.minus), text(x0I.digits),
                 sign_mark(y0I.minus), text(y0I.digits));
    std::fprintf(log, "(x0II y0II) is (%s%s,%s%s)\n", sign_mark(x0II.minus), text(x0II.digits),
                 sign_mark(y0II.minus), text(y0II.digits));
    std::fclose(log);
  }
}

void log_machine(int k, double real, double imag, double z2) {
  if (std::FILE* log = open_log()) {
    std::fprintf(log, "[machine float(k = %d)]real:%.32lf, imag:%.32lf,z2:%.32lf\n", k, real, imag,
                 z2);
    std::fclose(log);
  }
}

// The real-part or imaginary-part group: one line when the two truncated
// values agree, else both values, an error line and a message box.
void log_part(const char* name, const my_floatI& part_I, const my_floatII& part_II,
              const char* box_text) {
  std::FILE* log = open_log();
  if (!log) return;
  if (is_consistent(part_I, part_II)) {
    std::fprintf(log, "my floatI(==II) approx: %s_I_approx(len:%d): %s%s, \n", name,
                 length(part_I.digits), sign_mark(part_I.minus), text(part_I.digits));
  } else {
    std::fprintf(log, "my floatI approx: %s_I(len:%d): %s%s, \n", name, length(part_I.digits),
                 sign_mark(part_I.minus), text(part_I.digits));
    std::fprintf(log, "my floatII approx: %s_II(len:%d): %s%s, \n", name, length(part_II.digits),
                 sign_mark(part_II.minus), text(part_II.digits));
    std::fprintf(log, "---ERROR---: %s_I_approx and %s_II_approx NOT consistent.\n\n", name, name);
    report_disagreement(log, box_text);
  }
  std::fclose(log);
}

// Copies at most kLoggedDigits characters of digits into a zeroed buffer.
void copy_logged_digits(char* buffer, const char* digits) {
  const std::size_t n = std::strlen(text(digits));
  std::memcpy(buffer, text(digits), n < kLoggedDigits ? n : kLoggedDigits);
}

void log_z2(const my_floatI& z2_I, const my_floatII& z2_II) {
  std::FILE* log = open_log();
  if (!log) return;
  copy_logged_digits(z2_I_text, z2_I.digits);
  copy_logged_digits(z2_II_text, z2_II.digits);
  std::fprintf(log, " z2_I(len:%d):%s%s\n", length(z2_I.digits), sign_mark(z2_I.minus), z2_I_text);
  std::fprintf(log, " z2_II(len:%d, point_pos_r:%d):%s%s\n\n", length(z2_II.digits),
               z2_II.point_pos_r, sign_mark(z2_II.minus), z2_II_text);
  if (!is_consistent(z2_I, z2_II)) {
    std::fprintf(log, "---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n");
    report_disagreement(log, "ERROR: (approx of) z2_I and z2_II NOT consistent!");
  }
  std::fclose(log);
}

void log_lengths(const my_floatI& real_I, const my_floatI& imaginary_I, const my_floatI& z2_I,
                 const my_floatII& real_II, const my_floatII& imaginary_II,
                 const my_floatII& z2_II) {
  if (std::FILE* log = open_log()) {
    std::fprintf(log, " I.THREE NUMBERS LENGTHS ARE:%d,%d,%d\n", length(real_I.digits),
                 length(imaginary_I.digits), length(z2_I.digits));
    std::fprintf(log, "II.THREE NUMBERS LENGTHS ARE:%d,%d,%d\n\n", length(real_II.digits),
                 length(imaginary_II.digits), length(z2_II.digits));
    std::fclose(log);
  }
}

void log_end(int rounds) {
  if (std::FILE* log = open_log()) {
    std::fprintf(log, " Iterate %d rounds.\n", rounds);
    std::fclose(log);
  }
}

}  // namespace

// The pass's pitches arrive as pitch_I and pitch_II (the program-wide
// delta_I and delta_II, or whatever a caller passes).
int iterate_pixel(HDC hdc, int i, int j, double x0, double y0, const my_floatI& x0I,
                  const my_floatI& y0I, const my_floatII& x0II, const my_floatII& y0II,
                  const my_floatI& pitch_I, const my_floatII& pitch_II, const my_floatI& two_I,
                  const my_floatI& four_I, const my_floatII& two_II, const my_floatII& four_II) {
  log_pixel_start(i, j);
  double zr = 0.0;
  double zi = 0.0;
  log_start_point(x0I, y0I, x0II, y0II);
  my_floatI zr_I("0");
  my_floatI zi_I("0");
  my_floatII zr_II("0");
  my_floatII zi_II("0");
  int k = 0;

  while (k < kMaxRounds) {
    // Machine double: traced, but it neither ends the loop nor counts; once
    // escaped, its z stays, so later rounds repeat the same values.
    const double real = zr * zr - zi * zi + x0;
    const double imag = ((2.0 * zr) * zi) + y0;
    const double z2 = real * real + imag * imag;
    log_machine(k, real, imag, z2);
    if (!(z2 > 4.0)) {
      zr = real;
      zi = imag;
    }

    std::memset(z2_I_text, 0, sizeof z2_I_text);
    std::memset(z2_II_text, 0, sizeof z2_II_text);

    // Both approx calls of a round cut with the z of the round's start.
    const my_floatI zi_sq_I = zi_I * zi_I;
    const my_floatI zr_sq_I = zr_I * zr_I;
    const my_floatI real_I = (zr_sq_I - zi_sq_I) + x0I;
    const my_floatI real_I_approx = approx(zr_I, zi_I, pitch_I, real_I, kExtraDigits);

    const my_floatII zi_sq_II = zi_II * zi_II;
    const my_floatII zr_sq_II = zr_II * zr_II;
    const my_floatII real_II = (zr_sq_II - zi_sq_II) + x0II;
    my_floatII real_II_approx = approx(zr_II.point_pos_r, zi_II.point_pos_r, pitch_II.point_pos_r,
                                       real_II, kExtraDigits);
    if (g_real_part_perturbation) g_real_part_perturbation(i, j, k, real_II_approx);

    log_part("real", real_I_approx, real_II_approx,
             "ERROR: (approx of) real_I and real_II NOT consistent!");

    const my_floatI imaginary_I = ((two_I * zr_I) * zi_I) + y0I;
    const my_floatI imaginary_I_approx = approx(zr_I, zi_I, pitch_I, imaginary_I, kExtraDigits);
    const my_floatII imaginary_II = ((two_II * zr_II) * zi_II) + y0II;
    const my_floatII imaginary_II_approx = approx(
        zr_II.point_pos_r, zi_II.point_pos_r, pitch_II.point_pos_r, imaginary_II, kExtraDigits);

    log_part("imaginary", imaginary_I_approx, imaginary_II_approx,
             "ERROR: (approx of) imaginary_I and imaginary_II NOT consistent!");

    const my_floatI real_sq_I = real_I_approx * real_I_approx;
    const my_floatII real_sq_II = real_II_approx * real_II_approx;
    const my_floatI imaginary_sq_I = imaginary_I_approx * imaginary_I_approx;
    const my_floatII imaginary_sq_II = imaginary_II_approx * imaginary_II_approx;
    const my_floatI z2_I = real_sq_I + imaginary_sq_I;
    const my_floatII z2_II = real_sq_II + imaginary_sq_II;

    log_z2(z2_I, z2_II);
    log_lengths(real_I_approx, imaginary_I_approx, z2_I, real_II_approx, imaginary_II_approx, z2_II);

    // Type I freezes once it has escaped; only type II decides the count.
    if (!(z2_I > four_I)) {
      zr_I = real_I_approx;
      zi_I = imaginary_I_approx;
    }
    if (z2_II > four_II) break;
    zr_II = real_II_approx;
    zi_II = imaginary_II_approx;
    ++k;
  }

  log_end(k);
  SetPixel(hdc, i, j, k < kMaxRounds ? round_colours[k % kRoundColourCount] : RGB(0, 0, 0));
  return k;
}

namespace pixel_iteration_testing {
void set_real_part_perturbation(RealPartPerturbation hook) { g_real_part_perturbation = hook; }
}  // namespace pixel_iteration_testing
