// The built pellinor-report on logs that Pellinor's walk writes for the test: its
// CSV numbers against an independent computation, the same report from any
// number of threads, and bad input (cut off, corrupt, foreign, missing).
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report_test_support.h"

namespace {

using namespace report_test;

// Columns 118 and 119, rows 40 to 209: points that escape in every round and
// points inside the set, whose exact values grow to thousands of digits.
class ReportOfAShortRun : public SharedRunTest<ReportOfAShortRun> {
 public:
  // Both ranges are half-open, columns first and rows second, so the run holds 2 * 170 = 340
  // points. The CSV test derives its expected row count from these bounds, so a changed block
  // needs no second edit there.
  static constexpr int block[4] = {118, 120, 40, 210};
  static constexpr const char* run_name = "report_test_run";
};

// An escape equal to rounds_per_point means the point stayed inside through every round. Only the
// first `logged` entries of agree are filled; the rest keep their 0 and must not be read as a
// digit count.
struct expected_point {
  int escape = lab::rounds_per_point, machine_escape = lab::rounds_per_point, logged = 0;
  std::array<int, lab::rounds_per_point> agree{};
};

// Point (i, j) iterated in GMP rationals from c = -9/4 + 2i/125 + (2 - 2j/125) i
// and in machine double, each the way the run defines its escape.
expected_point expect_point(int i, int j) {
  expected_point e;
  // For i = 118 and j = 40 this gives x0 close to -0.362 and y0 close to 1.36. The digits of
  // agreement depend on how these doubles round, so reordering the arithmetic here or in the loop
  // can change the expected numbers.
  double delta = 4.0 / 250, x0 = i * delta - 2.25, y0 = 2.0 - j * delta;
  std::array<double, lab::rounds_per_point> mz2{};
  double zr = 0, zi = 0;
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    double re = zr * zr - zi * zi + x0, im = 2.0 * zr * zi + y0;
    mz2[k] = re * re + im * im;
    // Once |z|² passes 4, zr and zi are no longer updated. Later rounds therefore recompute the
    // same value, mz2 repeats it to the end, and the inner test keeps the first escape from being
    // overwritten. A point that escapes later in exact arithmetic is compared with that repeated
    // value.
    if (mz2[k] > 4.0) {
      if (e.machine_escape == lab::rounds_per_point) e.machine_escape = k;
    } else {
      zr = re;
      zi = im;
    }
  }
  mpq_t cx, cy, qr, qi, re, im, z2, t;
  // mpq_inits sets each rational to 0, which is also the starting z. The list must end in a null
  // pointer, here and in mpq_clears.
  mpq_inits(cx, cy, qr, qi, re, im, z2, t, nullptr);
  // The same grid in whole thousandths, free of rounding: i = 118 gives -362/1000, reduced to
  // -181/500, and j = 40 gives 1360/1000, reduced to 34/25. GMP's rational arithmetic requires
  // reduced operands, hence the canonicalize calls.
  mpq_set_si(cx, -2250 + 16 * i, 1000);
  mpq_canonicalize(cx);
  mpq_set_si(cy, 2000 - 16 * j, 1000);
  mpq_canonicalize(cy);
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    // The new parts are built in re and im while qr and qi still hold the old z, because the
    // imaginary part needs both old values. They are copied over only after the escape test.
    mpq_mul(re, qr, qr);
    mpq_mul(t, qi, qi);
    mpq_sub(re, re, t);
    mpq_add(re, re, cx);
    mpq_mul(im, qr, qi);
    mpq_add(im, im, im);
    mpq_add(im, im, cy);
    mpq_mul(z2, re, re);
    mpq_mul(t, im, im);
    mpq_add(z2, z2, t);
    // Agreement and the logged count are stored before the escape test, so the escaping round
    // counts too: an escape in round 3 leaves logged = 4 and agree filled for rounds 0 to 3.
    e.agree[k] = plain_agreement(z2, mz2[k]);
    e.logged = k + 1;
    // The comparison is strict, as in the machine loop, so a point with |z|² exactly 4 goes on
    // iterating.
    if (mpq_cmp_ui(z2, 4, 1) > 0) {
      e.escape = k;
      break;
    }
    mpq_set(qr, re);
    mpq_set(qi, im);
  }
  mpq_clears(cx, cy, qr, qi, re, im, z2, t, nullptr);
  return e;
}

// agree_exact is a marker rather than a digit count, so it must be turned into the word the CSV
// uses before cells are compared as text.
std::string agree_cell(int digits) { return digits == agree_exact ? "exact" : std::to_string(digits); }

// Recomputes every point of the block with expect_point and compares the cells as text, then
// checks the survivors table against counts gathered in the same pass.
TEST_F(ReportOfAShortRun, CsvNumbersMatchAnIndependentComputation) {
  fs::path dir = copy_of_run("csv");
  report_result r = run_report({dir.string()}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<csv_row> points = read_csv(dir / "report/points.csv");
  ASSERT_EQ(points.size(), static_cast<std::size_t>((block[1] - block[0]) * (block[3] - block[2])));
  std::array<long, lab::rounds_per_point> survivors{};
  for (const csv_row& p : points) {
    int i = std::stoi(p.at("i")), j = std::stoi(p.at("j"));
    expected_point e = expect_point(i, j);
    SCOPED_TRACE("point " + std::to_string(i) + "," + std::to_string(j));
    EXPECT_EQ(p.at("escape_round"), std::to_string(e.escape));
    EXPECT_EQ(p.at("machine_escape_round"), std::to_string(e.machine_escape));
    EXPECT_EQ(p.at("logged_rounds"), std::to_string(e.logged));
    // expect_point logs at least round 0, so this index is never negative.
    EXPECT_EQ(p.at("agree_last"), agree_cell(e.agree[e.logged - 1]));
    for (int k = 0; k < lab::rounds_per_point; ++k) {
      // Rounds after the exact escape were not logged, and their cells must be empty rather than
      // 0.
      EXPECT_EQ(p.at("agree_r" + std::to_string(k)), k < e.logged ? agree_cell(e.agree[k]) : "");
      // A point survives round k only if it escapes later: an escape in round 3 counts for rounds
      // 0, 1 and 2, and a point that never escapes counts for all of them.
      if (e.escape > k) ++survivors[k];
    }
  }
  std::vector<csv_row> surv = read_csv(dir / "report/survivors.csv");
  ASSERT_EQ(surv.size(), static_cast<std::size_t>(lab::rounds_per_point));
  for (int k = 0; k < lab::rounds_per_point; ++k) EXPECT_EQ(surv[k].at("exact_survivors"), std::to_string(survivors[k]));
}

// The lengths lines of the log read the plain way: per round, the count of points
// and each series' sum and largest value.
struct plain_lengths {
  // The second index of sum and max is the series, numbered in the order of the names in the
  // growth test.
  std::array<long, lab::rounds_per_point> points{};
  std::array<std::array<long, length_series>, lab::rounds_per_point> sum{}, max{};
};

plain_lengths read_lengths(const fs::path& log) {
  // The order of these formats fixes the series number s * 3 + n: the third format (s = 2) with
  // its last value (n = 2) gives 8, which is II_z2 in the growth test's names. Reordering either
  // list alone would compare the wrong columns.
  const char* heads[4] = {" I.THREE NUMBERS LENGTHS ARE:%d,%d,%d", " I.THREE NUMBERS LENGTHS(approx) ARE:%d,%d,%d",
                          "II.THREE NUMBERS LENGTHS ARE:%d,%d,%d", "II.THREE NUMBERS LENGTHS(approx) ARE:%d,%d,%d"};
  plain_lengths out;
  std::ifstream in(log);
  std::string line;
  // A lengths line carries no round of its own. It is credited to the round of the last machine
  // float line read, so that line has to come first in each round of the log.
  int round = -1;
  while (std::getline(in, line)) {
    // Each point writes one such line per round it reaches, so counting them gives the number of
    // points still logged in that round.
    if (std::sscanf(line.c_str(), "[machine float(k = %d)", &round) == 1) ++out.points[round];
    for (int s = 0; s < 4; ++s) {
      int v[3];
      if (std::sscanf(line.c_str(), heads[s], &v[0], &v[1], &v[2]) != 3) continue;
      for (int n = 0; n < 3; ++n) {
        out.sum[round][s * 3 + n] += v[n];
        out.max[round][s * 3 + n] = std::max<long>(out.max[round][s * 3 + n], v[n]);
      }
    }
  }
  return out;
}

// Checks each row of growth.csv, where the row index is the round, against totals that
// read_lengths takes from the raw log with sscanf alone.
TEST_F(ReportOfAShortRun, GrowthMatchesTheLengthsOfTheLog) {
  fs::path dir = copy_of_run("growth");
  ASSERT_EQ(run_report({dir.string()}, dir).status, 0);
  plain_lengths plain = read_lengths(dir / "log.txt");
  std::vector<csv_row> growth = read_csv(dir / "report/growth.csv");
  ASSERT_EQ(growth.size(), static_cast<std::size_t>(lab::rounds_per_point));
  const char* names[length_series] = {"I_real",  "I_imag",  "I_z2",  "I_approx_real",  "I_approx_imag",  "I_approx_z2",
                                      "II_real", "II_imag", "II_z2", "II_approx_real", "II_approx_imag", "II_approx_z2"};
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    const csv_row& row = growth[k];
    EXPECT_EQ(row.at("points"), std::to_string(plain.points[k]));
    for (int n = 0; n < length_series; ++n) {
      std::string name = names[n];
      EXPECT_EQ(row.at(name + "_max"), std::to_string(plain.max[k][n])) << name << " round " << k;
      // The mean is over the points logged in this round, not over the whole block, since escaped
      // points write no more lengths. The tolerance of 0.0005 leaves room for a mean rounded to
      // three decimals.
      double mean = static_cast<double>(plain.sum[k][n]) / static_cast<double>(plain.points[k]);
      EXPECT_NEAR(std::stod(row.at(name + "_mean")), mean, 0.0005) << name << " round " << k;
    }
  }
  // The exact type II z² doubles its length every round from round 1 on.
  EXPECT_GT(std::stol(growth[9].at("II_z2_max")), 1000);
  // The approximate series must stay shorter than the exact one in round 9; otherwise the two
  // could have been swapped without notice.
  EXPECT_LT(std::stol(growth[9].at("II_approx_z2_max")), std::stol(growth[9].at("II_z2_max")));
}

TEST_F(ReportOfAShortRun, OneThreadAndManyGiveTheSameFiles) {
  fs::path dir = copy_of_run("threads");
  // Both reports read the same run folder and go to separate folders through the second path, so
  // the job count is the only intended difference. The files are then compared byte for byte,
  // pictures included.
  ASSERT_EQ(run_report({"--jobs", "1", dir.string(), (dir / "one").string()}, dir).status, 0);
  ASSERT_EQ(run_report({"--jobs", "9", dir.string(), (dir / "many").string()}, dir).status, 0);
  for (const char* f : {"points.csv", "growth.csv", "agreement.csv", "survivors.csv", "wrong.csv", "zero_tests.csv",
                        "escape_map.png", "precision_map.png", "rounds.csv", "distribution.csv", "closest_calls.csv",
                        "worst_points.csv", "components.csv", "formats.csv", "escape_calls.csv",
                        "closest_call_map.png"}) {
    EXPECT_EQ(read_text(dir / "one" / f), read_text(dir / "many" / f)) << f;
  }
}

TEST_F(ReportOfAShortRun, CutOffLogGivesAPartialReportOfItsCompletePoints) {
  std::string log = read_text(*run_dir_ / "log.txt");
  fs::path full = fresh_folder("full");
  // The reference report of the whole run is written outside the shared run folder, so the copies
  // made for the cuts do not pick it up.
  ASSERT_EQ(run_report({run_dir_->string(), (full / "report").string()}, full).status, 0);
  std::vector<csv_row> all = read_csv(full / "report/points.csv");
  std::size_t mid = log.size() * 3 / 5;
  // `cut` is the number of bytes kept. The second case keeps the newline it finds and so ends on a
  // whole line, while the third stops before one, inside the first point, where no complete point
  // is expected.
  const struct {
    const char* name;
    std::size_t cut;
  } cuts[] = {
      {"inside a line", mid},
      {"at a line end", log.find('\n', mid) + 1},
      {"inside the first point", log.find('\n', log.find("(i,j)(") + 200)},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.name);
    fs::path dir = copy_of_run("cut");
    write_text(dir / "log.txt", log.substr(0, c.cut));
    fs::remove(dir / "stdout.txt");  // a stopped run's standard output, when not kept
    // log_zero.txt stopped at the same place: one zero test per check and three per round.
    std::string kept = log.substr(0, c.cut), zero = read_text(dir / "log_zero.txt");
    long tests = 0;
    for (std::size_t at = kept.find(" ----  to check"); at != std::string::npos; at = kept.find(" ----  to check", at + 1)) ++tests;
    for (std::size_t at = kept.find("[machine float"); at != std::string::npos; at = kept.find("[machine float", at + 1)) tests += 3;
    std::size_t zero_end = 0;
    // Each step moves just past one newline, so zero_end finishes after exactly `tests` lines and
    // the two logs stop at the same place.
    for (long n = 0; n < tests; ++n) zero_end = zero.find('\n', zero_end) + 1;
    write_text(dir / "log_zero.txt", zero.substr(0, zero_end));
    // The unfinished point is the last point line before the cut.
    std::size_t point_at = log.rfind("\n(i,j)(", c.cut) + 1;
    // Newlines before the point line plus one give its number counted from 1, the form in which
    // messages name it.
    long point_line = 1 + static_cast<long>(std::count(log.begin(), log.begin() + point_at, '\n'));
    // The 6 skips the text \"(i,j)(\", and the copy runs up to the closing bracket. The blank
    // between the numbers then becomes a comma, so 118 40 is looked for in the page as (118,40).
    std::string point_name = log.substr(point_at + 6, log.find(')', point_at + 6) - point_at - 6);
    std::replace(point_name.begin(), point_name.end(), ' ', ',');

    report_result r = run_report({"--jobs", "4", dir.string()}, dir);
    // Status 3 marks a partial report: one is written, but the log ends early. Corrupt input gives
    // 1 instead.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("log.txt:" + std::to_string(point_line) + ":"), std::string::npos) << r.err;
    std::string page = read_text(dir / "report/index.html");
    EXPECT_NE(page.find("Partial report"), std::string::npos);
    EXPECT_NE(page.find("(" + point_name + ")"), std::string::npos) << point_name;

    // Complete points: those whose point line starts before the unfinished one's.
    std::vector<csv_row> part = read_csv(dir / "report/points.csv");
    std::size_t before = 0;
    for (std::size_t at = log.find("\n(i,j)("); at + 1 < point_at; at = log.find("\n(i,j)(", at + 1)) ++before;
    ASSERT_EQ(part.size(), before);
    // Rows are compared by position with the full run's, so a cut may only shorten the table; it
    // must not change or reorder the rows that remain.
    for (std::size_t n = 0; n < part.size(); ++n) EXPECT_EQ(part[n], all[n]) << "row " << n;
    fs::remove_all(dir);
  }
}

// The line number (from 1) of the n-th line (from 0) that begins with `prefix`.
long nth_line_with(const std::string& text, const std::string& prefix, int n) {
  long line = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, prefix.size(), prefix) == 0 && n-- == 0) return line;
    at = text.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
    ++line;
  }
  return -1;
}

// The text with line `line` (from 1) replaced; an empty replacement with `drop` removes it.
std::string replace_line(const std::string& text, long line, const std::string& with, bool drop = false) {
  std::size_t start = 0;
  for (long l = 1; l < line; ++l) start = text.find('\n', start) + 1;
  std::size_t end = text.find('\n', start);
  // The tail starts just after the line's newline, so the line must end in one. A replacement
  // keeps all later line numbers, while a drop moves each of them up by one.
  return text.substr(0, start) + (drop ? "" : with + "\n") + text.substr(end + 1);
}

// Line `line` (from 1) of the text.
std::string split_line(const std::string& text, long line) {
  std::size_t start = 0;
  for (long l = 1; l < line; ++l) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// The line number (from 1) of the last line before line `before` that begins
// with `prefix`, -1 when none does.
long last_line_with(const std::string& text, const std::string& prefix, long before) {
  long found = -1, line = 1;
  for (std::size_t at = 0; at < text.size() && line < before; at = text.find('\n', at) + 1, ++line) {
    if (text.compare(at, prefix.size(), prefix) == 0) found = line;
    // Without this break, npos + 1 would wrap to 0 and the scan would start over at the top of the
    // text.
    if (text.find('\n', at) == std::string::npos) break;
  }
  return found;
}

// The lines of a round that point at each other, in a round far into the log
// (past the first of the stretches its threads read): the exact real part of
// type I, the check of the real part, and the lengths lines of both types.
struct late_round {
  // Line numbers count from 1, as in the messages.
  long real_I = 0, check_real = 0, lengths_I = 0, lengths_II = 0;
  std::string name;  // "point (i,j) round k", as messages name it
};

late_round late_round_of(const std::string& log) {
  late_round r;
  // The search goes backwards from the end of the log, and each lookup is bounded by the line
  // found before it, so the four lines are the nearest ones above each other.
  long end = static_cast<long>(std::count(log.begin(), log.end(), '\n'));
  for (;;) {
    r.lengths_II = last_line_with(log, "II.THREE NUMBERS LENGTHS ARE:", end);
    r.lengths_I = last_line_with(log, " I.THREE NUMBERS LENGTHS ARE:", r.lengths_II);
    r.check_real = last_line_with(log, "MPFR value of real:", r.lengths_I);
    r.real_I = last_line_with(log, "my floatI(II) : real_I(len:", r.lengths_I);
    // A consistent group whose real part is not zero, in the same round.
    std::string value = split_line(log, r.real_I);
    // The value line must come after the round's machine float line, or it would belong to an
    // earlier round, and before its check. The digit from 1 to 9 is required because the changed
    // digit case needs one to alter.
    if (r.real_I > last_line_with(log, "[machine float", r.lengths_I) && r.real_I < r.check_real &&
        value.find_first_of("123456789", value.find("):")) != std::string::npos) {
      std::string point = split_line(log, last_line_with(log, "(i,j)(", r.real_I)).substr(6);
      std::replace(point.begin(), point.end(), ' ', ',');
      std::string machine = split_line(log, last_line_with(log, "[machine float", r.real_I));
      // The 19 skips \"[machine float(k = \", leaving the round number up to its bracket. The
      // point text still has its own closing bracket, which gives a name such as point (118,40)
      // round 5.
      r.name = "point (" + point + " round " + machine.substr(19, machine.find(')') - 19);
      return r;
    }
    // This group did not qualify, so the search goes on above its type II lengths line, which
    // moves it upwards on each pass.
    end = r.lengths_II;
  }
}

// The line with the first number after `after` raised by one.
std::string raise_number(const std::string& line, const std::string& after) {
  std::size_t at = line.find(after) + after.size();
  // A leading blank or minus sign is kept in place and only the digits are raised, so 12,7,9
  // becomes 13,7,9 while -3 would become -4.
  if (line[at] == ' ' || line[at] == '-') ++at;
  std::size_t digits = line.find_first_not_of("0123456789", at);
  return line.substr(0, at) + std::to_string(std::stol(line.substr(at, digits - at)) + 1) + line.substr(digits);
}

struct bad_input_case {
  const char* name;
  // Changes the copy in `dir`; returns the text stderr must hold ("file:line:").
  std::function<std::string(const fs::path& dir, const std::string& log)> change;
};

TEST_F(ReportOfAShortRun, BadInputIsNamedByFileAndLineAndLeavesNoReport) {
  const bad_input_case cases[] = {
      {"corrupt line",
       [](const fs::path& d, const std::string& log) {
         // Counting from 0, this is the 701st such line. Replacing it by a single line keeps the
         // numbering, so n also names the damaged line in the changed file.
         long n = nth_line_with(log, "II.THREE NUMBERS LENGTHS ARE:", 700);
         write_text(d / "log.txt", replace_line(log, n, "II.THREE NUMBERS LENGTHS ARE:12,x,3"));
         return "log.txt:" + std::to_string(n) + ":";
       }},
      {"foreign bytes",
       [](const fs::path& d, const std::string& log) {
         long n = nth_line_with(log, " z2_II(len:", 900);
         // The second escape ends before the g, which is not a hexadecimal digit, so the line
         // starts with two control bytes.
         write_text(d / "log.txt", replace_line(log, n, "\x01\x02garbage"));
         return "log.txt:" + std::to_string(n) + ":";
       }},
      {"corrupt fraction",
       [](const fs::path& d, const std::string& log) {
         long n = nth_line_with(log, "MPFR value of z^2:", 500);
         write_text(d / "log.txt", replace_line(log, n, "MPFR value of z^2:1, exp:1, [FRACTION: 12x / 5]"));
         return "log.txt:" + std::to_string(n) + ":";
       }},
      // Claims that would make the checks' powers of ten gigabytes long.
      {"a length no line can hold",
       [](const fs::path& d, const std::string& log) {
         // The character four places before the comma tells how long the number is: in len:1234 it
         // is the digit 1, in len:123 it is the colon. The loop moves on until it is a digit,
         // meaning a length of at least 1000.
         std::size_t at = log.find(" z2_II(len:1");  // a string of 1000 digits or more, shown by 200
         while (log[log.find(',', at) - 4] < '0' || log[log.find(',', at) - 4] > '9') at = log.find(" z2_II(len:1", at + 1);
         long n = 1 + static_cast<long>(std::count(log.begin(), log.begin() + static_cast<long>(at), '\n'));
         std::size_t close = log.find("):", at);
         std::string line = log.substr(at, log.find('\n', at) - at);
         // Only the two claimed numbers change. The text from the closing bracket on is the
         // original value, so the claim contradicts what the line really holds.
         write_text(d / "log.txt", replace_line(log, n, " z2_II(len:2000000000, point_pos_r:1999999999" +
                                                          line.substr(close - at)));
         return "log.txt:" + std::to_string(n) + ":";
       }},
      {"an exponent no value has",
       [](const fs::path& d, const std::string& log) {
         long n = nth_line_with(log, "MPFR value of real:", 300);
         std::string line = split_line(log, n);
         // The 6 steps over \", exp:\", so only the exponent is replaced and the mantissa and the
         // fraction keep their text.
         std::size_t exp = line.find(", exp:") + 6;
         write_text(d / "log.txt", replace_line(log, n, line.substr(0, exp) + "-2000000000" +
                                                          line.substr(line.find(',', exp))));
         return "log.txt:" + std::to_string(n) + ":";
       }},
      // Lines that name another line of their round, far into the log: each
      // message names both by their numbers in the file.
      {"a digit changed in a value",
       [](const fs::path& d, const std::string& log) {
         late_round r = late_round_of(log);
         std::string line = split_line(log, r.real_I);
         std::size_t digit = line.find_first_of("123456789", line.find("):"));
         // One digit replaces another, 9 falling to 8, so the value keeps its length and no
         // lengths line disagrees. The error shows up at the later check line, which is why the
         // message starts with that number and names the changed line second.
         line[digit] = line[digit] == '9' ? '8' : static_cast<char>(line[digit] + 1);
         write_text(d / "log.txt", replace_line(log, r.real_I, line));
         return "log.txt:" + std::to_string(r.check_real) + ": " + r.name + ": the fraction is not the value of line " +
                std::to_string(r.real_I) + "\n";
       }},
      {"a length that differs from its value line",
       [](const fs::path& d, const std::string& log) {
         late_round r = late_round_of(log);
         write_text(d / "log.txt", replace_line(log, r.lengths_I, raise_number(split_line(log, r.lengths_I), "ARE:")));
         // Both lengths headings are 29 characters long, and stol stops at the comma, so this
         // reads the first length of the unchanged line. The expected text ends in a newline, so a
         // longer line number cannot match by its first digits.
         std::string length = split_line(log, r.lengths_I).substr(29);
         return "log.txt:" + std::to_string(r.lengths_I) + ": " + r.name + ": length " +
                std::to_string(std::stol(length) + 1) + " differs from line " + std::to_string(r.real_I) + "\n";
       }},
      {"a type II length that does not fit type I",
       [](const fs::path& d, const std::string& log) {
         late_round r = late_round_of(log);
         write_text(d / "log.txt", replace_line(log, r.lengths_II, raise_number(split_line(log, r.lengths_II), "ARE:")));
         std::string length = split_line(log, r.lengths_II).substr(29);
         // The expected text stops at the opening bracket, leaving the explanation that follows it
         // unchecked.
         return "log.txt:" + std::to_string(r.lengths_II) + ": " + r.name + ": length " +
                std::to_string(std::stol(length) + 1) + " does not fit line " + std::to_string(r.real_I) + " (";
       }},
      {"point without its end",
       [](const fs::path& d, const std::string& log) {
         long n = nth_line_with(log, " Iterate ", 200);
         // The same index picks the point whose end is removed. Its line stands above the removed
         // one, so its number still holds in the changed file.
         long point = nth_line_with(log, "(i,j)(", 200);
         write_text(d / "log.txt", replace_line(log, n, "", true));
         return "log.txt:" + std::to_string(point) + ":";
       }},
      {"foreign file",
       [](const fs::path& d, const std::string&) {
         write_text(d / "log.txt", "Dear diary,\ntoday I ran nothing.\n");
         return std::string("log.txt:1:");
       }},
      {"two runs in one log",
       [](const fs::path& d, const std::string& log) {
         write_text(d / "log.txt", log + log);
         // The second copy begins on the line after the last one of the first copy, so that is
         // where the message must point.
         long lines = static_cast<long>(std::count(log.begin(), log.end(), '\n'));
         return "log.txt:" + std::to_string(lines + 1) + ":";
       }},
      {"missing log",
       [](const fs::path& d, const std::string&) {
         fs::remove(d / "log.txt");
         return std::string("log.txt: cannot be read");
       }},
      {"missing run folder",
       [](const fs::path& d, const std::string&) {
         fs::remove_all(d);
         return d.string() + ": no such run folder";
       }},
      {"missing zero log",
       [](const fs::path& d, const std::string&) {
         fs::remove(d / "log_zero.txt");
         return std::string("log_zero.txt: missing");
       }},
      {"corrupt zero log",
       [](const fs::path& d, const std::string&) {
         std::string z = read_text(d / "log_zero.txt");
         write_text(d / "log_zero.txt", replace_line(z, 3, "all ones?? 111"));
         return std::string("log_zero.txt:3:");
       }},
  };
  std::string log = read_text(*run_dir_ / "log.txt");
  // Messages go to a folder of their own, since one case deletes the whole run folder.
  fs::path messages = fresh_folder("messages");
  for (const bad_input_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index in the table names the copy, so each case starts from an undamaged run.
    fs::path dir = copy_of_run(std::to_string(&c - cases));
    std::string where = c.change(dir, log);
    report_result r = run_report({"--jobs", "5", dir.string()}, messages);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(where), std::string::npos) << r.err;
    // The case that removes the run folder leaves nothing to inspect or delete.
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // rfind from position 0 matches only at the start of the name, so this rejects a report
      // folder and also any leftover whose name merely begins with report.
      EXPECT_EQ(entry.path().filename().string().rfind("report", 0), std::string::npos) << entry.path();
    }
    fs::remove_all(dir);
  }
}

TEST_F(ReportOfAShortRun, AnOlderReportIsReplacedOnlyByAWholeNewOne) {
  fs::path dir = copy_of_run("older");
  ASSERT_EQ(run_report({dir.string()}, dir).status, 0);
  std::string page = read_text(dir / "report/index.html");
  // The marker text makes it visible whether the page was touched: it must survive the failed run
  // and be gone after the good one.
  write_text(dir / "report/index.html", "the report of before");
  std::string log = read_text(dir / "log.txt");
  write_text(dir / "log.txt", log + "not a log line\n");
  EXPECT_EQ(run_report({dir.string()}, dir).status, 1);
  EXPECT_EQ(read_text(dir / "report/index.html"), "the report of before");
  write_text(dir / "log.txt", log);
  EXPECT_EQ(run_report({dir.string()}, dir).status, 0);
  // The new page must equal the first one byte for byte, so nothing in it may vary between two
  // runs on the same log.
  EXPECT_EQ(read_text(dir / "report/index.html"), page);
}

// A run that a reference check ended: the log stops inside the point after the
// check's mismatch report, and standard output has no key prompt.
TEST_F(ReportOfAShortRun, AFailedReferenceCheckIsReadAsTheExitCode) {
  fs::path dir = copy_of_run("failed");
  std::string log = read_text(dir / "log.txt");
  // Starting halfway through the log leaves complete points ahead of the failure, so there is
  // still something to report.
  std::size_t follow = log.find(" ----  to check againt imaginary_partII...\n", log.size() / 2);
  std::size_t end = log.find('\n', follow) + 1;
  // The kept text ends in a newline, so its newline count plus one is the line on which the
  // appended ERROR text begins.
  long error_line = 1 + static_cast<long>(std::count(log.begin(), log.begin() + end, '\n'));
  write_text(dir / "log.txt", log.substr(0, end) + "ERROR: MPFR calculation not consistent! \n"
                                                   "     GMP result: 1 / 2 \n but,fII result: 3, point_pos_r:  0 \n");
  std::string out = read_text(dir / "stdout.txt");
  // Cutting at the last prompt makes the output look like that of a run which stopped before
  // asking for a key.
  write_text(dir / "stdout.txt", out.substr(0, out.rfind("Hit any key")));
  report_result r = run_report({dir.string()}, dir);
  EXPECT_EQ(r.status, 3) << r.err;
  std::string page = read_text(dir / "report/index.html");
  EXPECT_NE(page.find("a reference check failed (exit code -5)"), std::string::npos);
  EXPECT_NE(page.find("log.txt:" + std::to_string(error_line) + ": ERROR: MPFR calculation not consistent!"),
            std::string::npos);
}

TEST(ReportOfAnEmptyWalk, SaysNoPointWasComputed) {
  fs::path dir = fresh_folder("empty");
  // The first and end columns are equal, so the walk covers no point even though the row range is
  // not empty.
  make_run(dir, 500, 500, 0, 250);
  report_result r = run_report({dir.string()}, dir);
  // A walk without points still counts as complete, so the status is 0 and not the 3 of a partial
  // report.
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<csv_row> summary = read_csv(dir / "report/summary.csv");
  std::map<std::string, std::string> facts;
  for (const csv_row& row : summary) facts[row.at("item")] = row.at("value");
  // The values are compared with their CSV quotes, which read_csv leaves in place.
  EXPECT_EQ(facts["points"], "\"0\"");
  EXPECT_EQ(facts["first_column"], "\"none\"");
  EXPECT_NE(facts["ending"].find("complete"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
