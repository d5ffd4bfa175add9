#pragma once
// Reads the lines of one stretch of log.txt, point by point, and checks every
// number it keeps against what the other lines of the same round say of it.
// Line numbers are counted from the stretch's first line; the scan of the whole
// file adds the lines of the stretches before it.
#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "agreement.h"
#include "log_checks.h"
#include "machine.h"
#include "report_data.h"
#include "round_collector.h"

// Notes of one kind kept for the page; the rest are only counted.
constexpr std::size_t notes_kept = 200;
// Characters of a line a note keeps.
constexpr std::size_t note_chars = 200;

struct chunk_result {
  std::vector<point_record> points;
  std::vector<round_detail> rounds;
  std::array<round_length_stats, lab::rounds_per_point> lengths{};
  std::vector<source_note> notes;
  long notes_total = 0;
  std::vector<long> headers;   // lines of "To calc delta...", the first two
  long lines = 0;
  long checks = 0;             // follow lines of reference checks
  long machine_lines = 0;      // rounds begun, in complete and unfinished points
  input_fault fault;
  // A line the fault's text names besides its own, counted like it from the
  // stretch's start (0: none): the text goes on with that line's number in the
  // file, then with `fault_tail`.
  long fault_names_line = 0;
  std::string fault_tail;
  bool cut_off = false;
  long cut_off_line = 0;
  std::string cut_off_point;
  int failed_check_code = 0;
};

// The lines of a round in the order Pellinor writes them.
enum class round_line : int {
  none, machine,
  real_I, real_I_approx, real_I_apart, real_II_apart, real_error, check_real, follow_real,
  check_real_approx, follow_real_approx,
  imag_I, imag_I_approx, imag_I_apart, imag_II_apart, imag_error, check_imag, follow_imag,
  check_imag_approx, follow_imag_approx,
  z2_I, z2_I_approx, z2_II, z2_II_approx, z2_error,
  lengths_I, lengths_I_approx, lengths_II, lengths_II_approx,
  check_z2, follow_z2, check_z2_approx, follow_z2_approx,
  mpfr_failure, gmp_result, fii_result,
  count
};

// Per-thread arithmetic of the checks.
struct check_scratch {
  fraction_scratch fractions;
  rendering_scratch renderings;
  decimal_claim claims[2];  // of the values one check line is compared with
};

class chunk_parser {
 public:
  // `points_total`, shared by the stretches of one file, bounds the points kept.
  chunk_parser(const char* file, bool file_start, chunk_result& out, check_scratch& scratch,
               std::atomic<long>& points_total);

  // Handles the next line. False once a fault has been recorded.
  bool line(std::string_view text, bool terminated);
  // The file ends here: an open point is cut off.
  void end_of_file();
  // The next stretch's first point follows: an open point lacks its end.
  void end_of_stretch();

 private:
  // Records a fault at `line`; returns false so that callers can return it.
  bool fault(long line, std::string text);
  // The same for a text that names another line of the stretch: `head`, its
  // number in the file, `tail`.
  bool fault_naming(long line, std::string head, long other, std::string tail = "");
  // Counts a line worth a reader's attention and keeps the first ones.
  void note(long line, std::string_view text);
  // A line between points: blank, a start-up line or the next point's line.
  bool outside_point(std::string_view text);
  // A line of the open point, by its kind.
  bool inside_point(std::string_view text);
  // "(i,j)(i j)": opens the point and runs its machine rounds.
  bool start_point(std::string_view text);
  // Takes the next line of the round when it is the one that may follow the last.
  bool next_in_round(round_line l, std::string_view text);
  // A machine line: the next round begins; its three doubles are checked.
  bool machine_line(std::string_view text);
  // A value line of a comparison group or of the z² group.
  bool value_line(round_line l, std::string_view text);
  // A reference check's value line: its fraction against its rendering and the
  // round's decimal value.
  bool check_line(round_line l, std::string_view text);
  // One of the four lengths lines, against the value lines' lengths.
  bool lengths_line(round_line l, std::string_view text);
  // The rounds summary: checks the point is whole and keeps it.
  bool finish_point(std::string_view text);
  // True when line `l` was met in the current round.
  bool seen(round_line l) const { return (seen_ >> static_cast<int>(l)) & 1; }
  // "(i,j)" of the open point.
  std::string point_name() const;
  // "point (i,j) round k".
  std::string round_name() const;

  const char* file_;
  bool file_start_;
  chunk_result& out_;
  check_scratch& scratch_;
  std::atomic<long>& points_total_;
  long line_ = 0;
  bool open_ = false;
  int coordinates_ = 0;          // coordinate lines of the open point
  point_record rec_;
  machine_rounds machine_;
  round_collector collector_;
  int rounds_ = 0;
  round_line last_ = round_line::none;
  std::array<bool, lab::rounds_per_point> exceeds_{};
  std::array<std::array<int, length_series>, lab::rounds_per_point> lengths_{};
  // The round's decimal values, by the line that showed them.
  std::array<shown_decimal, static_cast<int>(round_line::count)> shown_{};
  std::uint64_t seen_ = 0;  // bit per round_line met in the current round
  std::array<long, static_cast<int>(round_line::count)> seen_line_{};
  int last_check_code_ = 0;
  // The last check line that was found right, and the value lines it matched.
  struct {
    std::string text;       // the line from its first ':' on
    long precision = -1;
    round_line values[2] = {round_line::none, round_line::none};
  } checked_;
};
