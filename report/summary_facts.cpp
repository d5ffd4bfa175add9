/*
 * Turns one run's parsed input into text for display: summary_facts builds the labelled rows in a
 * fixed order and calls the other functions for values that need counting or judging. Columns,
 * rounds and survivors are computed from the log's points, while the ending is weighed from the
 * exit status, the saved standard output and the log together. The input is only read and no state
 * is kept, so the functions can be called in any order.
 */
#include "summary_facts.h"

#include <string.h>

#include <algorithm>

#include "report_stats.h"

namespace {

// "<bytes> bytes, <lines> lines".
std::string size_text(unsigned long long bytes, long lines) {
  return std::to_string(bytes) + " bytes, " + std::to_string(lines) + " lines";
}

// The first (or last) computed column, "none" without points.
std::string column_range(const report_input& in, bool last) {
  if (in.log.points.empty()) return "none";
  // Compares by column alone, so the result does not depend on the order in which the log lists
  // its points.
  auto by_column = [](const point_record& a, const point_record& b) { return a.i < b.i; };
  auto it = last ? std::max_element(in.log.points.begin(), in.log.points.end(), by_column)
                 : std::min_element(in.log.points.begin(), in.log.points.end(), by_column);
  return std::to_string(it->i);
}

// "0: n0, 1: n1, ...": points still inside after each round.
std::string survivors_text(const report_input& in) {
  survivor_counts s = count_survivors(in.log.points);
  std::string text;
  // The separator precedes each round but the first, giving for example "0: 40, 1: 38, 2: 31".
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    text += (r ? ", " : "") + std::to_string(r) + ": " + std::to_string(s.exact[r]);
  }
  return text;
}

// Points that run all ten rounds without escaping.
long never_escaping(const report_input& in) {
  // Rounds count from 0, so an escape_round equal to rounds_per_point is one past the last round
  // and marks a point that stayed inside.
  return std::count_if(in.log.points.begin(), in.log.points.end(),
                       [](const point_record& p) { return p.escape_round == lab::rounds_per_point; });
}

}  // namespace

long rounds_logged(const report_input& in) {
  long n = 0;
  for (const point_record& p : in.log.points) n += p.logged_rounds;
  return n;
}

// Splits the line count by subtraction: with 100 checks, 40 machine lines and 225 zero lines, the
// types account for 3 * 40 = 120 and 5 are left as other. With 215 lines the difference is -5,
// which is reported as 0.
zero_origin zero_test_origin(const report_input& in) {
  zero_origin z;
  z.reference_checks = in.log.checks;
  z.type_comparisons = 3 * in.log.machine_lines;
  // A stopped run's log_zero.txt may lag behind its log (the reading checks by how much).
  z.other = std::max(0L, in.zero.lines - z.reference_checks - z.type_comparisons);
  return z;
}

// The order of the tests matters, since several can hold for one run and the first match gives the
// answer.
std::string run_ending(const report_input& in) {
  const bool prompt = in.out.present && in.out.complete;
  // Tested before the prompt, because a run can reach its prompt and still have failed to write an
  // output; it would otherwise be called complete.
  if (in.ending.has_status && in.ending.status == status_output_failed) {
    std::string why = !in.ending.failures.empty() ? in.ending.failures
                      : !in.ending.last_message.empty() ? in.ending.last_message
                                                         : "an output could not be (fully) written";
    return "ended with 74: " + why + " (the whole grid was walked)";
  }
  // Also ahead of the prompt test: a run stopped while waiting for its key has a complete
  // stdout.txt, and only the status tells that a signal ended it.
  if (in.ending.has_status && status_is_signal(in.ending.status)) {
    // Follows the shell's convention of 128 plus the signal number, so 143 gives signal 15.
    int sig = in.ending.status - 128;
    return "ended with " + std::to_string(in.ending.status) + ": stopped by signal " + std::to_string(sig) + " (" +
           strsignal(sig) + ") " + (prompt ? "at its key prompt, after the whole grid" : "before the end of the grid");
  }
  if (prompt) return "complete: it ended with the key prompt (exit code 0)";
  if (in.out.present && in.out.size_refused) return "refused the grid size (exit code -1)";
  if (in.log.failed_check_code != 0) {
    return "ended early: a reference check failed (exit code " + std::to_string(in.log.failed_check_code) + ")";
  }
  // Any other nonzero status lands here, after the cases with a more specific explanation. A
  // status of 0 without a prompt falls through to what the files show.
  if (in.ending.has_status && in.ending.status != 0) {
    std::string text = "ended with " + std::to_string(in.ending.status);
    return in.ending.last_message.empty() ? text : text + ": " + in.ending.last_message;
  }
  if (in.log.cut_off) return "cut off: log.txt ends inside a point (the run was stopped)";
  if (!in.out.present) return "not known: no saved standard output (stdout.txt)";
  return "not complete: stdout.txt has no key prompt (the run was stopped)";
}

std::string partial_reason(const report_input& in) {
  std::string why;
  if (in.log.cut_off) {
    why = "log.txt ends inside point " + in.log.cut_off_point + " (line " + std::to_string(in.log.cut_off_line) +
          "); only the complete points are shown";
  }
  // Both reasons can apply at once; the "; " is added only when the first one is already in the
  // text.
  if (in.points_lost > 0) {
    why += (why.empty() ? "" : "; ") + std::string("log.txt lacks the last ") + std::to_string(in.points_lost) +
           " of the points the run computed, since it could not be written whole";
  }
  return why;
}

std::vector<summary_fact> summary_facts(const report_input& in) {
  std::vector<summary_fact> f;
  f.push_back({"run_folder", "Run folder", in.run_folder});
  f.push_back({"points", "Points computed", std::to_string(in.log.points.size())});
  f.push_back({"first_column", "First column", column_range(in, false)});
  f.push_back({"last_column", "Last column", column_range(in, true)});
  f.push_back({"rounds", "Rounds logged", std::to_string(rounds_logged(in))});
  f.push_back({"survivors", "Survivors after each round", survivors_text(in)});
  f.push_back({"never_escape", "Points that never escape", std::to_string(never_escaping(in))});
  f.push_back({"double_wrong", "Points where double escapes in another round",
               std::to_string(wrong_points(in.log.points).size())});
  f.push_back({"ending", "How the run ended", run_ending(in)});
  // An empty reason is what makes the report complete, so partial_reason must return text whenever
  // points are missing.
  std::string partial = partial_reason(in);
  f.push_back({"partial", "Report", partial.empty() ? "complete" : "partial: " + partial});
  f.push_back({"log_txt", "log.txt", size_text(in.log.bytes, in.log.lines)});
  f.push_back({"log_zero_txt", "log_zero.txt",
               in.zero.present ? size_text(in.zero.bytes, in.zero.lines) : "not present"});
  f.push_back({"stdout_txt", "stdout.txt",
               in.out.present ? size_text(in.out.bytes, in.out.lines) : "not present"});
  f.push_back({"checks", "Reference checks logged", std::to_string(in.log.checks)});
  f.push_back({"error_lines", "Error and inconsistency lines",
               std::to_string(in.log.notes_total + in.out.notes_total)});
  return f;
}
