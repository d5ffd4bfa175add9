#include "round_log.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "digit_alloc.h"
#include "lab_rules.h"
#include "output.h"

namespace {

// The space takes the place of the minus, so the digits start in the same column for both signs.
const char* sign_mark(bool minus) { return minus ? "-" : " "; }

// A value's sign and digit string with its length, measured once.
struct shown_digits {
  bool minus;
  // Borrowed, not copied: the string behind it must stay alive and unchanged while this struct is
  // in use.
  const char* digits;
  std::size_t length;
};

template <typename Value>
shown_digits shown(const Value& v) {
  const char* d = digits_or_empty(v.digits);
  return shown_digits{v.minus, d, std::strlen(d)};
}

// The texts of one comparison group; each value line is the label, the
// length, "): ", the sign mark, the digits and ", ".
struct comparison_texts {
  // The first two labels serve a consistent pair, the next four texts an inconsistent one.
  const char* consistent_exact;
  const char* consistent_approx;
  const char* approx_I;
  const char* approx_II;
  const char* log_error;
  const char* std_error;
};

const comparison_texts real_texts = {
    "my floatI(II) : real_I(len:",
    "my floatI(==II) approx: real_I_approx(len:",
    "my floatI approx: real_I(len:",
    "my floatII approx: real_II(len:",
    "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n",
    "ERROR: (approx of) real_I and real_II NOT consistent!",
};

const comparison_texts imaginary_texts = {
    "my floatI(II): imaginary_I(len:",
    "my floatI(==II) approx: imaginary_I_approx(len:",
    "my floatI approx: imaginary_I(len:",
    "my floatII approx: imaginary_II(len:",
    "---ERROR---: imaginary_I_approx and imaginary_II_approx NOT consistent.\n\n",
    "ERROR: (approx of) imaginary_I and imaginary_II NOT consistent!",
};

// "<label><length>): <sign><digits>, \n"
void value_line(std::string& out, const char* label, const shown_digits& v) {
  // With the label "my floatI approx: real_I(len:", a minus and the digits 125, the line reads "my
  // floatI approx: real_I(len:3): -125, ".
  out.append(label);
  append_int(out, static_cast<long long>(v.length));
  out.append("): ");
  out.append(sign_mark(v.minus));
  out.append(v.digits, v.length);
  out.append(", \n");
}

// "<label><length>" then ", point_pos_r:<point>" when point >= 0, then
// "):<sign><at most lab::shown_z2_digits digits>" and the line's end.
void z2_line(std::string& out, const char* label, const shown_digits& v, int point,
             const char* end) {
  out.append(label);
  append_int(out, static_cast<long long>(v.length));
  if (point >= 0) {
    out.append(", point_pos_r:");
    append_int(out, point);
  }
  out.append("):");
  out.append(sign_mark(v.minus));
  out.append(v.digits, std::min(v.length, lab::shown_z2_digits));
  out.append(end);
}

// "<label><a>,<b>,<c>" and the line's end.
void lengths_line(std::string& out, const char* label, const round_lengths& l, const char* end) {
  out.append(label);
  append_int(out, l.real);
  out.push_back(',');
  append_int(out, l.imaginary);
  out.push_back(',');
  append_int(out, l.z2);
  out.append(end);
}

}  // namespace

void log_part_comparison(round_part part, const my_floatI& exact_I, const my_floatI& approx_I,
                         const my_floatII& approx_II) {
  const comparison_texts& t = part == round_part::real ? real_texts : imaginary_texts;
  log_group log;
  // The comparison is a check of the run, not a part of its log: it runs (its
  // zero tests and its message with it) whether or not the log opened.
  const bool consistent = is_consistent(approx_I, approx_II);
  std::string* out = log.lines();
  if (consistent) {
    if (!out) return;
    value_line(*out, t.consistent_exact, shown(exact_I));
    value_line(*out, t.consistent_approx, shown(approx_I));
    return;
  }
  if (out) {
    value_line(*out, t.approx_I, shown(approx_I));
    value_line(*out, t.approx_II, shown(approx_II));
    out->append(t.log_error);
  }
  out_stderr(t.std_error);
}

void log_z2_group(const my_floatI& z2_I, const my_floatI& z2_I_approx, const my_floatII& z2_II,
                  const my_floatII& z2_II_approx) {
  log_group log;
  std::string* out = log.lines();
  if (out) {
    z2_line(*out, " z2_I(len:", shown(z2_I), -1, "\n");
    z2_line(*out, " z2_I_approx(len:", shown(z2_I_approx), -1, "\n");
    z2_line(*out, " z2_II(len:", shown(z2_II), z2_II.point_pos_r, "\n");
    z2_line(*out, " z2_II_approx(len:", shown(z2_II_approx), z2_II_approx.point_pos_r, "\n\n");
  }
  // Run whether or not the log opened, as the parts' comparisons are.
  if (!is_consistent(z2_I_approx, z2_II_approx)) {
    if (out) out->append("---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n");
    out_stderr("ERROR: (approx of) z2_I and z2_II NOT consistent!");
  }
}

void log_lengths_group(const round_lengths& exact_I, const round_lengths& approx_I,
                       const round_lengths& exact_II, const round_lengths& approx_II) {
  log_group log;
  std::string* out = log.lines();
  if (!out) return;
  lengths_line(*out, " I.THREE NUMBERS LENGTHS ARE:", exact_I, "\n");
  lengths_line(*out, " I.THREE NUMBERS LENGTHS(approx) ARE:", approx_I, "\n");
  lengths_line(*out, "II.THREE NUMBERS LENGTHS ARE:", exact_II, "\n");
  lengths_line(*out, "II.THREE NUMBERS LENGTHS(approx) ARE:", approx_II, "\n\n");
}
