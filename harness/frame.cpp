#include "frame.h"

#include <cstdio>
#include <new>

#include "console.h"
#include "text_append.h"
#include "output.h"

const char* const banner_text = "Pellinor: Mandelbrot cross-check of machine double, two decimal types and exact rationals";

namespace {

constexpr double machine_escape_bound = 4.0;

// Iterates point (i, j) until it escapes or has run all its rounds. Returns 0,
// or the negative exit code with which a decimal round ended the program.
int compute_point(int i, int j, double delta, walk_extensions& ext) {
  log_printf("(i,j)(%d %d)\n", i, j);
  out_printf("(i,j)(%d %d)\n", i, j);
  machine_point p{i * delta + lab::x_min.value, lab::y_max.value - j * delta, 0.0, 0.0};
  ext.point_start();
  int k = 0;
  while (k < lab::rounds_per_point) {
    out_printf("  -- k = %d\n", k);
    machine_round(p, k);
    int answer = ext.decimal_round(k);
    if (answer < 0) return answer;
    if (answer == round_escaped) break;
    ++k;
  }
  log_printf(" Iterate %d rounds.\n\n\n\n", k);
  out_printf(" Iterate %d rounds.\n\n\n\n", k);
  ext.row_advance();
  return 0;
}

}  // namespace

void machine_round(machine_point& p, int k) {
  double real = p.zr * p.zr - p.zi * p.zi + p.x0;
  double imag = (2.0 * p.zr) * p.zi + p.y0;
  double z2 = real * real + imag * imag;
  {
    log_group log;
    if (std::string* out = log.lines()) {
      out->append("[machine float(k = ");
      append_int(*out, k);
      out->append(")]real:");
      append_fixed32(*out, real);
      out->append(", imag:");
      append_fixed32(*out, imag);
      out->append(",z2:");
      append_fixed32(*out, z2);
      out->push_back('\n');
    }
  }
  // An escaped machine z stays where it was, so later rounds repeat its line.
  if (!(z2 > machine_escape_bound)) {
    p.zr = real;
    p.zi = imag;
  }
}

int walk_start(const walk_config& config, walk_extensions& ext, double* delta) {
  out_stdout_flush(std::string(banner_text) + "\n");
  const lab::size_step* steps_w = lab::find_size_step(config.width);
  const lab::size_step* steps_h = lab::find_size_step(config.height);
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
  double dx = (lab::x_max.value - lab::x_min.value) / config.width;
  double dy = (lab::y_max.value - lab::y_min.value) / config.height;
  *delta = dx > dy ? dx : dy;
  return 0;
}

int walk_end_column(const walk_config& config) {
  int end_column = config.end_column < 0 ? config.width : config.end_column;
  return end_column < config.width ? end_column : config.width;
}

int walk_column(const walk_config& config, int i, double delta, walk_extensions& ext,
                const std::atomic<bool>* cancel) {
  int end_row = config.end_row < 0 ? config.height : config.end_row;
  ext.column_start();
  for (int j = 0; j < config.height; ++j) {
    if (i < config.first_column || j < config.first_row || j >= end_row) {
      ext.row_advance();
      continue;
    }
    if (cancel && cancel->load(std::memory_order_relaxed)) return walk_cancelled;
    int code = compute_point(i, j, delta, ext);
    if (code != 0) return code;
  }
  ext.column_advance();
  return 0;
}

int walk_end(const walk_config& config, walk_extensions& ext) {
  if (stop_requested()) end_as_signalled();  // the last column was the one being written
  ext.release();
  out_stdout_flush("Hit any key to exit...\n");
  if (config.wait_for_key) wait_for_any_key();
  return 0;
}
