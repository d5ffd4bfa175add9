#include "run_files_agree.h"

#include <algorithm>
#include <string>

namespace {

// The zero tests a column of points can make: ten rounds, each with six
// reference checks and three comparisons of the two types. A run that did not
// end with its key prompt may have been stopped with one file a column ahead of
// the other.
constexpr long zero_tests_per_column = static_cast<long>(lab::grid_height) * lab::rounds_per_point * 9;

std::string point_text(int i, int j) { return "(" + std::to_string(i) + "," + std::to_string(j) + ")"; }

bool run_ended_whole(const report_input& in) { return in.out.present && in.out.complete; }

// Standard output's points whose summary it shows.
long complete_stdout_points(const report_input& in) {
  const auto& shown = in.out.points;
  return static_cast<long>(shown.size()) - (!shown.empty() && shown.back().summary < 0 ? 1 : 0);
}

// Standard output's points against the log's, in walk order.
bool stdout_agrees(const report_input& in, const std::string& out_path, const std::string& log_path,
                   input_fault& fault) {
  const auto& shown = in.out.points;
  const auto& logged = in.log.points;
  auto bad = [&](long line, const std::string& what) {
    fault = {true, {out_path, line, what}};
    return false;
  };
  std::size_t common = std::min(shown.size(), logged.size());
  for (std::size_t n = 0; n < common; ++n) {
    const stdout_point& s = shown[n];
    const point_record& p = logged[n];
    std::string at = " where " + log_path + ":" + std::to_string(p.line) + " has ";
    if (s.i != p.i || s.j != p.j) return bad(s.line, "point " + point_text(s.i, s.j) + at + point_text(p.i, p.j));
    if (s.summary >= 0 && (s.summary != p.escape_round || s.rounds != p.logged_rounds)) {
      return bad(s.line, "point " + point_text(s.i, s.j) + " with " + std::to_string(s.rounds) + " rounds and summary " +
                             std::to_string(s.summary) + at + std::to_string(p.logged_rounds) + " and " +
                             std::to_string(p.escape_round));
    }
  }
  long complete = complete_stdout_points(in);
  long logged_count = static_cast<long>(logged.size());
  const bool log_short = output_may_be_short(in.ending, output_log);
  const bool out_short = output_may_be_short(in.ending, output_stdout);
  // How many points each file may lack against the other.
  long log_lacks = run_ended_whole(in) ? 0 : lab::grid_height, out_lacks = log_lacks;
  if (log_short) log_lacks = complete;
  if (out_short) out_lacks = logged_count;
  if (complete > logged_count + log_lacks || logged_count > complete + out_lacks ||
      (run_ended_whole(in) && !log_short && in.log.cut_off)) {
    return bad(in.out.lines, "shows " + std::to_string(complete) + " complete points where " + log_path + " has " +
                                 std::to_string(logged_count) + ": the files are not of the same run");
  }
  return true;
}

// log_zero.txt's line count against the tests the log shows: one for each
// reference check that passed and one for each comparison of the two types
// (three a round) whose type II values were equal.
bool zero_log_agrees(const report_input& in, const std::string& zero_path, input_fault& fault) {
  if (!in.zero.present) return true;
  long most = in.log.checks + 3 * in.log.machine_lines;
  long fewest = most - in.log.notes_total - (in.log.failed_check_code != 0 ? 1 : 0);
  if (!run_ended_whole(in)) {
    fewest -= zero_tests_per_column;
    most += zero_tests_per_column;
  }
  // A file that lost its end has fewer tests; a log that did, more of them in log_zero.txt.
  bool too_few = in.zero.lines < fewest && !output_may_be_short(in.ending, output_zero);
  bool too_many = in.zero.lines > most && !output_may_be_short(in.ending, output_log);
  if (too_few || too_many) {
    fault = {true, {zero_path, in.zero.lines, "holds " + std::to_string(in.zero.lines) + " zero tests where log.txt's " +
                                                  std::to_string(in.log.checks) + " checks and " +
                                                  std::to_string(in.log.machine_lines) +
                                                  " rounds make " + std::to_string(most) +
                                                  ": the files are not of the same run"}};
    return false;
  }
  return true;
}

// The exit status make run kept against how the files end: 0 and 74 after the
// key prompt, a signal's status at the prompt or in a column, every other code
// without the prompt.
bool status_agrees(const report_input& in, const std::string& status_path, input_fault& fault) {
  if (!in.ending.has_status) return true;
  int status = in.ending.status;
  std::string why;
  const bool whole = run_ended_whole(in);
  if (status == 0 && !in.out.present) why = "0, but stdout.txt, which make run keeps beside it, is missing";
  if (status == 0 && in.out.present && !whole) why = "0, but stdout.txt does not end with the key prompt";
  if (whole && status != 0 && status != status_output_failed && !status_is_signal(status)) {
    why = std::to_string(status) + ", but the run ended with its key prompt";
  }
  if (in.log.failed_check_code != 0 && status != (in.log.failed_check_code & 0xff)) {
    why = std::to_string(status) + ", but log.txt ends with a failed reference check (exit code " +
          std::to_string(in.log.failed_check_code) + ")";
  }
  if (why.empty()) return true;
  fault = {true, {status_path, in.ending.status_line, "exit status " + why}};
  return false;
}

}  // namespace

bool output_may_be_short(const ending_summary& ending, run_output output) {
  if (!ending.has_status || ending.status != status_output_failed) return false;
  if (output == output_stdout) return true;
  bool any_named = std::any_of(ending.named_failed.begin(), ending.named_failed.end(), [](bool b) { return b; });
  return !any_named || ending.named_failed[output];
}

bool run_files_agree(const report_input& in, input_fault& fault) {
  const std::string& f = in.run_folder;
  return (!in.out.present || stdout_agrees(in, f + "/stdout.txt", f + "/log.txt", fault)) &&
         zero_log_agrees(in, f + "/log_zero.txt", fault) && status_agrees(in, f + "/exit_status.txt", fault);
}

long points_lost_from_log(const report_input& in) {
  if (!in.out.present || !output_may_be_short(in.ending, output_log)) return 0;
  return std::max(0L, complete_stdout_points(in) - static_cast<long>(in.log.points.size()));
}
