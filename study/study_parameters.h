#pragma once
// What a study is: the grid of exact points, the rounds and the formats, with
// the limits a study takes and the one canonical text (and its hash) that
// names the same study wherever and however it is computed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exact_decimal.h"
#include "machine_formats.h"

constexpr long long largest_grid_points = 100000000;  // 10^8
constexpr int largest_rounds = 1000000;               // 10^6
constexpr long smallest_precision_cap = 64;
constexpr long largest_precision_cap = 1048576;
constexpr long default_precision_cap = 16384;
constexpr int default_rounds = 1000;

struct study_parameters {
  // As given on the command line (empty when left to its default), for study.json.
  std::string corner_text, center_text, pitch_text, grid_text, rounds_text, formats_text, precision_cap_text;

  exact_decimal corner_re, corner_im;  // the top-left point (0, 0)
  exact_decimal pitch;                 // > 0
  int width = 0, height = 0;
  int rounds = default_rounds;
  std::array<bool, format_count> formats{};  // which formats are studied
  long precision_cap = default_precision_cap;  // bits
  bool center_form = false;  // corner_re/corner_im hold the centre until finish_study_parameters

  // Point (i, j) is c = (corner_re + i·pitch, corner_im − j·pitch), exactly.
  exact_decimal point_re(int i) const { return add_multiple(corner_re, i, pitch); }
  exact_decimal point_im(int j) const { return subtract_multiple(corner_im, j, pitch); }
  // The point (⌊W/2⌋, ⌊H/2⌋).
  exact_decimal center_re() const { return point_re(width / 2); }
  exact_decimal center_im() const { return point_im(height / 2); }
  long long points() const { return static_cast<long long>(width) * height; }
  std::vector<format_id> studied_formats() const;
};

// The laboratory's own study: its corner, pitch and grid, 1,000 rounds, all formats.
study_parameters default_study_parameters();

// Everything that decides a study's results, one "name=value" a line in a fixed
// order (corner, pitch, grid, rounds, formats, precision cap): equal texts, equal
// points.csv.
std::string canonical_text(const study_parameters& p);
// The FNV-1a hash of canonical_text, as 16 hex digits.
std::string parameters_hash(const study_parameters& p);
// The command that computes this study again (without --jobs and --out).
std::string canonical_command(const study_parameters& p);

// The study options' values, which `apply_study_option` sets one by one.
// An empty string when `name` with `value` was taken, else the one line that
// says what is wrong ("--rounds \"0\" is not a whole number from 1 to 1000000").
std::string apply_study_option(study_parameters& p, const std::string& name, const std::string& value);
// After every option: the centre form turned into the corner, the grid's size
// checked against its limit. Empty when the study is sound, else the line.
std::string finish_study_parameters(study_parameters& p);

// True for the options apply_study_option takes.
bool is_study_option(const std::string& name);
