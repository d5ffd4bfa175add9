#include "frame.h"

#include <cstdio>
#include <new>

#include "console.h"
#include "lab_constants.h"
#include "lab_rules.h"
#include "log_lines.h"
#include "text_append.h"
#include "output.h"

const char* const banner_text = "Pellinor: Mandelbrot cross-check of machine double, two decimal types and exact rationals";

namespace {

// Iterates point (i, j) until it escapes or has run all its rounds. Returns
// the answer of its last decimal round: the program ends when it says so.
round_answer compute_point(int i, int j, double delta, walk_extensions& ext) {
  log_line("(i,j)(", i, " ", j, ")\n");
  out_line("(i,j)(", i, " ", j, ")\n");
  machine_point p{i * delta + lab::x_min.value, lab::y_max.value - j * delta, 0.0, 0.0};
  ext.point_start();
  int k = 0;
  while (k < lab::rounds_per_point) {
    out_line("  -- k = ", k, "\n");
    machine_round(p, k);
    const round_answer answer = ext.decimal_round(k);
    if (answer.step == round_step::program_ends) return answer;
    if (answer.step == round_step::escaped) break;
    ++k;
  }
  log_line(" Iterate ", k, " rounds.\n\n\n\n");
  out_line(" Iterate ", k, " rounds.\n\n\n\n");
  ext.row_advance();
  return round_go_on;
}

}  // namespace

void machine_round(machine_point& p, int k) {
  double real = p.zr * p.zr - p.zi * p.zi + p.x0;
  double imag = (2.0 * p.zr) * p.zi + p.y0;
  double z2 = real * real + imag * imag;
  {
    log_group log;
    if (std::string* out = log.lines()) {
      out->append(lab::machine_line::start);
      append_int(*out, k);
      out->append(lab::machine_line::real);
      append_fixed32(*out, real);
      out->append(lab::machine_line::imag);
      append_fixed32(*out, imag);
      out->append(lab::machine_line::z2);
      append_fixed32(*out, z2);
      out->push_back('\n');
    }
  }
  // An escaped machine z stays where it was, so later rounds repeat its line.
  if (!lab::escaped(z2, lab::escape_bound.value)) {
    p.zr = real;
    p.zi = imag;
  }
}

int walk_start(const walk_plan& plan, walk_extensions& ext, double* delta) {
  out_stdout_flush(std::string(banner_text) + "\n");
  const lab::size_step* steps_w = lab::find_size_step(plan.width);
  const lab::size_step* steps_h = lab::find_size_step(plan.height);
  if (!steps_w || !steps_h) {
    out_stdout_flush("width and height not supported\n");
    return -1;
  }
  // The start-up's log lines go out in one opening, like a column's, and
  // only when it had all the memory it needed.
  if (output_capturing()) {
    ext.startup(*steps_w, *steps_h);
  } else {
    output_capture startup_output;
    column_log log;
    log.open();
    startup_output.log_available = log.is_open();
    output_capture_begin(&startup_output);
    try {
      ext.startup(*steps_w, *steps_h);
    } catch (...) {
      output_capture_begin(nullptr);
      throw;
    }
    output_capture_begin(nullptr);
    if (startup_output.library_out_of_memory) throw std::bad_alloc();
    output_emit(startup_output, &log);
  }
  double dx = (lab::x_max.value - lab::x_min.value) / plan.width;
  double dy = (lab::y_max.value - lab::y_min.value) / plan.height;
  *delta = lab::pitch(dx, dy);
  return 0;
}

column_outcome walk_column(const walk_plan& plan, int i, double delta,
                           walk_extensions& ext, const std::atomic<bool>* cancel) {
  ext.column_start();
  for (int j = 0; j < plan.height; ++j) {
    if (j < plan.first_row || j >= plan.end_row) {
      ext.row_advance();
      continue;
    }
    if (cancel && cancel->load(std::memory_order_relaxed)) return {column_end::cancelled, 0};
    const round_answer answer = compute_point(i, j, delta, ext);
    if (answer.step == round_step::program_ends)
      return {column_end::program_ends, answer.exit_code};
  }
  ext.column_advance();
  return {};
}

int walk_end(const walk_plan& plan, walk_extensions& ext) {
  if (stop_requested()) end_as_signalled();  // the last column was the one being written
  ext.release();
  out_stdout_flush("Hit any key to exit...\n");
  if (plan.wait_for_key) wait_for_any_key();
  return 0;
}
