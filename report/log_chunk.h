#pragma once
// Reads the lines of one stretch of log.txt, point by point. Line numbers are
// counted from the stretch's first line; the scan of the whole file adds the
// lines of the stretches before it.
#include <array>
#include <string_view>
#include <vector>

#include "agreement.h"
#include "machine.h"
#include "report_data.h"
#include "round_collector.h"

// Notes of one kind kept for the page; the rest are only counted.
constexpr std::size_t notes_kept = 200;

struct chunk_result {
  std::vector<point_record> points;
  std::vector<round_detail> rounds;
  std::array<round_length_stats, rounds_per_point> lengths{};
  std::vector<source_note> notes;
  long notes_total = 0;
  std::vector<long> headers;   // lines of "To calc delta..."
  long lines = 0;
  long checks = 0;
  input_fault fault;
  bool cut_off = false;
  long cut_off_line = 0;
  std::string cut_off_point;
  int failed_check_code = 0;
};

class chunk_parser {
 public:
  chunk_parser(const char* file, bool file_start, chunk_result& out, fraction_scratch& scratch);

  // Handles the next line. False once a fault has been recorded.
  bool line(std::string_view text, bool terminated);
  // The file ends here: an open point is cut off.
  void end_of_file();
  // The next stretch's first point follows: an open point lacks its end.
  void end_of_stretch();

 private:
  // Records a fault at `line`; returns false so that callers can return it.
  bool fault(long line, std::string text);
  // Counts a line worth a reader's attention and keeps the first ones.
  void note(long line, std::string text);
  // A line between points: blank, a start-up line or the next point's line.
  bool outside_point(std::string_view text);
  // A line of the open point, by its kind.
  bool inside_point(std::string_view text);
  // "(i,j)(i j)": opens the point and runs its machine rounds.
  bool start_point(std::string_view text);
  // A machine line: the next round begins; its z² is checked against ours.
  bool machine_line(std::string_view text);
  // The exact z² check of the round: its fraction gives the agreement and the escape.
  bool z2_check_line(std::string_view text);
  // One of the four lengths lines of the round (slot 0 to 3).
  bool lengths_line(std::string_view text, int slot);
  // The rounds summary: checks the point is whole and keeps it.
  bool finish_point(std::string_view text);
  // "(i,j)" of the open point.
  std::string point_name() const;

  const char* file_;
  bool file_start_;
  chunk_result& out_;
  fraction_scratch& scratch_;
  long line_ = 0;
  bool open_ = false;
  point_record rec_;
  machine_rounds machine_;
  round_collector collector_;
  int rounds_ = 0;
  std::array<int, rounds_per_point> z2_checks_{};
  std::array<int, rounds_per_point> length_lines_{};
  std::array<bool, rounds_per_point> exceeds_{};
  std::array<std::array<int, length_series>, rounds_per_point> lengths_{};
  int last_check_code_ = 0;
};
