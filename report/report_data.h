#pragma once
// What the report learns from a run's files: one record per computed point, the
// per-round digit lengths, and the lines that need a reader's attention.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lab_constants.h"
#include "machine_formats.h"
#include "round_detail.h"

// Agreement digits of a round that was not logged for the point.
constexpr std::int16_t agree_none = -1;
// Agreement "digits" of a machine z² that equals the exact value.
constexpr std::int16_t agree_exact = 30000;

// One computed point of the grid.
struct point_record {
  int i = 0, j = 0;
  long line = 0;                  // line of its "(i,j)" line in log.txt
  int escape_round = 0;           // exact escape round, rounds_per_point for never
  int machine_escape_round = 0;   // machine double's, rounds_per_point for never
  int logged_rounds = 0;          // rounds the log holds for the point
  std::array<std::int16_t, lab::rounds_per_point> agree{};  // per round, agree_none when not logged
  std::array<std::int8_t, format_count> format_escape_round{};  // each format's, rounds_per_point for never
};

// The twelve digit-string lengths a round logs: type I exact, I approx, II exact,
// II approx, each as real, imaginary, z².
constexpr int length_series = 12;

// Sums and maxima of the lengths over all points that logged one round.
struct round_length_stats {
  long points = 0;
  std::array<long long, length_series> sum{};
  std::array<int, length_series> max{};
};

// A line of a file that reports an error or an inconsistency, or a fault found
// while reading it.
struct source_note {
  std::string file;
  long line = 0;
  std::string text;
};

// Everything log.txt gave.
struct log_summary {
  std::vector<point_record> points;                        // in walk order
  std::vector<round_detail> rounds;                        // every logged round, in walk order
  std::array<round_length_stats, lab::rounds_per_point> lengths{};
  std::vector<source_note> notes;                          // error and inconsistency lines
  long notes_total = 0;                                    // notes found, also those not kept
  long lines = 0;
  unsigned long long bytes = 0;
  long checks = 0;                                         // reference checks logged
  long machine_lines = 0;                                  // rounds begun, also in an unfinished point
  bool cut_off = false;                                    // ends inside a point
  long cut_off_line = 0;
  std::string cut_off_point;                               // "(i,j)" of the unfinished point
  int failed_check_code = 0;                               // exit code of a failed reference check
};

// What log_zero.txt gave.
struct zero_summary {
  bool present = false;
  long lines = 0;
  unsigned long long bytes = 0;
  long longest_zero = 0;   // digits of the longest zero string
  long all_zero_lines = 0; // lines whose digits are all '0'
};

// A point as standard output shows it.
struct stdout_point {
  int i = 0, j = 0;
  int rounds = 0;     // "  -- k = n" lines
  int summary = -1;   // its " Iterate n rounds." n, -1 when it has none
  long line = 0;
};

// What the saved standard output gave.
struct stdout_summary {
  bool present = false;
  long lines = 0;
  unsigned long long bytes = 0;
  bool complete = false;        // ends with the key prompt
  bool size_refused = false;    // "width and height not supported"
  std::vector<stdout_point> points;
  std::vector<source_note> notes;
  long notes_total = 0;
};

// The outputs Pellinor names on standard error when it cannot write them.
enum run_output { output_log = 0, output_zero = 1, output_stdout = 2, run_output_count = 3 };

// What make run kept of the run's end: its exit status and last message.
struct ending_summary {
  bool has_status = false;
  int status = 0;
  long status_line = 0;
  std::string last_message;     // the last line of stderr.txt, without "Pellinor: "
  // Its "cannot write <output>: <reason>" lines: which outputs, and the lines
  // themselves (without "Pellinor: "), joined by "; ".
  std::array<bool, run_output_count> named_failed{};
  std::string failures;
};

// Pellinor's exit status for a walked grid with an output that could not be
// (fully) written; its key prompt follows as after a whole run.
constexpr int status_output_failed = 74;

// True when the kept status is that of a signal (128 + its number).
inline bool status_is_signal(int status) { return status > 128 && status < 128 + 65; }

// A fault that stops the report: a missing, foreign or corrupt file.
struct input_fault {
  bool failed = false;
  source_note where;
};
