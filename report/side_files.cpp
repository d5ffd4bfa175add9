/*
 * Reads what a run leaves besides its log: the zero-test lines, standard output, and the exit
 * status with standard error. The three scans share no state; each fills a summary line by line
 * and reports trouble through fault, so a summary returned with a fault may be only partly filled.
 * A last line without its line end counts as cut off in the zero-test file and standard output,
 * but is an error in the exit status. Standard output is read as a sequence of points, each a
 * point line, its rounds and a summary.
 */
#include "side_files.h"

#include <charconv>

#include "input_file.h"
#include "line_reader.h"
#include "log_chunk.h"
#include "output_files.h"

namespace {

constexpr std::string_view zero_prefix = "all zeros?? ";
constexpr std::string_view point_prefix = "(i,j)(";
constexpr std::string_view round_prefix = "  -- k = ";
constexpr std::string_view summary_prefix = " Iterate ";

// The int that is the whole of `text`; false when it is not one.
bool whole_int(std::string_view text, int& out) {
  // from_chars stops at the first character that does not fit, so "12x" parses but fails the
  // pointer test. Empty text, leading blanks, a plus sign and values beyond int fail as well; a
  // minus sign is accepted.
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Reads one line of standard output into `s`; false (with `fault`) for a line
// that Pellinor does not write there.
bool stdout_line(std::string_view line, const std::string& path, stdout_summary& s, input_fault& fault) {
  auto bad = [&](const char* what) {
    // scan_stdout counts a line before passing it here, so s.lines is the number of the line being
    // judged.
    fault = {true, {path, s.lines, what}};
    return false;
  };
  if (s.lines == 1) {
    if (line.substr(0, 9) != "Pellinor:") return bad("not Pellinor's standard output (it begins with its banner)");
    return true;
  }
  int a = 0, b = 0;
  // The prompt is accepted anywhere; scan_stdout decides whether it was the last line.
  if (line.empty() || line == "Hit any key to exit...") return true;
  if (line == "width and height not supported") {
    s.size_refused = true;
    return true;
  }
  if (line.substr(0, 9) == "Pellinor:") return bad("holds more than one run (the next begins here)");
  if (line.substr(0, point_prefix.size()) == point_prefix) {
    std::string_view rest = line.substr(point_prefix.size());
    std::size_t blank = rest.find(' ');
    // For "(i,j)(3 -7)" rest is "3 -7)" with the blank at 1, so the second number is the 5 - 1 - 2
    // = 2 characters "-7". The test for a blank comes first and keeps back() from an empty rest.
    if (blank == std::string_view::npos || rest.back() != ')' || !whole_int(rest.substr(0, blank), a) ||
        !whole_int(rest.substr(blank + 1, rest.size() - blank - 2), b)) {
      return bad("malformed point line");
    }
    if (!s.points.empty() && s.points.back().summary < 0) return bad("point line inside a point");
    if (s.points.size() >= static_cast<std::size_t>(lab::grid_width) * lab::grid_height) return bad("more points than the grid has");
    // The point starts with no rounds and summary -1; a negative summary marks it as still open,
    // which the tests for lines inside a point rely on.
    s.points.push_back({a, b, 0, -1, s.lines});
    return true;
  }
  bool in_point = !s.points.empty() && s.points.back().summary < 0;
  if (line.substr(0, round_prefix.size()) == round_prefix) {
    // Rounds must count up from 0 without gap or repeat: after k = 0 and k = 1 the point holds 2
    // rounds, so only k = 2 fits.
    if (!in_point || !whole_int(line.substr(round_prefix.size()), a) || a != s.points.back().rounds) {
      return bad("round line out of place");
    }
    ++s.points.back().rounds;
    return true;
  }
  // The length test leaves at least one character between the prefix and the 8 characters of "
  // rounds.", so the two cannot overlap. " Iterate 10 rounds." has 19 characters, and 19 - 9 - 8 =
  // 2 leaves "10".
  if (line.substr(0, summary_prefix.size()) == summary_prefix && line.size() > summary_prefix.size() + 8 &&
      line.substr(line.size() - 8) == " rounds.") {
    if (!in_point || !whole_int(line.substr(summary_prefix.size(), line.size() - summary_prefix.size() - 8), a)) {
      return bad("rounds summary out of place");
    }
    s.points.back().summary = a;
    return true;
  }
  if (line.find("ERROR") != std::string_view::npos) {
    // Every such line is counted, but only the first notes_kept are stored, each cut to
    // note_chars.
    ++s.notes_total;
    if (s.notes.size() < notes_kept) s.notes.push_back({path, s.lines, std::string(line.substr(0, note_chars))});
    return true;
  }
  return bad("not a line of Pellinor's standard output");
}

// Notes a "cannot write <output>: <reason>" line of Pellinor's standard error.
void note_failed_output(std::string_view text, ending_summary& e) {
  static constexpr std::string_view head = lab::cannot_write_words;
  // The position here is the run_output value that output_may_be_short looks up in named_failed,
  // so the order must follow that enum.
  static constexpr std::string_view names[run_output_count] = {"log.txt: ", "log_zero.txt: ", "standard output: "};
  if (text.substr(0, head.size()) != head) return;
  for (int o = 0; o < run_output_count; ++o) {
    // An output already named is skipped, so failures holds one message for each output, the
    // first.
    if (text.substr(head.size(), names[o].size()) != names[o] || e.named_failed[o]) continue;
    e.named_failed[o] = true;
    e.failures += (e.failures.empty() ? "" : "; ") + std::string(text);
  }
}

}  // namespace

zero_summary scan_zero_log(const std::string& path, input_fault& fault) {
  zero_summary z;
  input_file file(path, true, fault);
  if (!file.open()) return z;
  // Set even for an empty file, whose count is then still compared with the log's checks.
  z.present = true;
  z.bytes = file.size();
  line_reader reader(file.fd(), 0, z.bytes);
  std::string_view line;
  while (reader.next(line)) {
    // Counted before it is judged, so that a fault carries the line's own number; a cut-off last
    // line is taken off again after the loop.
    ++z.lines;
    if (!reader.terminated()) {
      // A cut-off last line is not counted as a test.
      if (!is_printable(line)) fault = {true, {path, z.lines, corrupt_last_line}};
      break;
    }
    if (line.substr(0, zero_prefix.size()) != zero_prefix) {
      fault = {true, {path, z.lines, "not a line of log_zero.txt (\"all zeros?? ...\")"}};
      return z;
    }
    // The zero test writes a line only for a digit string of zeros.
    std::string_view digits = line.substr(zero_prefix.size());
    // find_first_not_of finds nothing in an empty string either, so a line without digits needs
    // its own test.
    if (digits.empty() || digits.find_first_not_of('0') != std::string_view::npos) {
      fault = {true, {path, z.lines, "not a zero: the zero test logs digit strings of zeros only"}};
      return z;
    }
    ++z.all_zero_lines;
    if (static_cast<long>(digits.size()) > z.longest_zero) z.longest_zero = static_cast<long>(digits.size());
  }
  if (reader.too_long()) fault = line_too_long(path, z.lines + 1);
  if (!reader.terminated()) --z.lines;
  return z;
}

stdout_summary scan_stdout(const std::string& path, input_fault& fault) {
  stdout_summary s;
  input_file file(path, true, fault);
  if (!file.open()) return s;
  s.present = true;
  s.bytes = file.size();
  line_reader reader(file.fd(), 0, s.bytes);
  std::string_view line;
  bool last_is_prompt = false;
  while (reader.next(line)) {
    ++s.lines;
    last_is_prompt = line == "Hit any key to exit...";
    // A cut-off line never reaches stdout_line, so it adds no point, round or summary.
    if (!reader.terminated()) {
      if (!is_printable(line)) fault = {true, {path, s.lines, corrupt_last_line}};
      break;
    }
    if (!stdout_line(line, path, s, fault)) return s;
  }
  if (reader.too_long()) fault = line_too_long(path, s.lines + 1);
  // Text after the prompt resets last_is_prompt, and a prompt without its line end does not count
  // either.
  s.complete = last_is_prompt && reader.terminated();
  return s;
}

ending_summary scan_ending(const std::string& folder, input_fault& fault) {
  ending_summary e;
  std::string status_path = folder + "/exit_status.txt";
  input_file status(status_path, true, fault);
  if (status.open()) {
    line_reader reader(status.fd(), 0, status.size());
    std::string_view line;
    long n = 0;
    while (reader.next(line)) {
      ++n;
      // The line end is required because a cut-off "7" could be the start of "74".
      if (!reader.terminated() || !whole_int(line, e.status) || e.status < 0 || e.status > 255) {
        fault = {true, {status_path, n, "not an exit status (0 to 255)"}};
        return e;
      }
      if (n > 1) {
        fault = {true, {status_path, n, "holds more than one run's status: give each run a folder of its own"}};
        return e;
      }
      e.has_status = true;
      e.status_line = n;
    }
    if (reader.too_long()) fault = line_too_long(status_path, n + 1);
  }
  if (fault.failed) return e;
  std::string err_path = folder + "/stderr.txt";
  input_file err(err_path, true, fault);
  if (err.open()) {
    line_reader reader(err.fd(), 0, err.size());
    std::string_view line;
    long n = 0;
    while (reader.next(line)) {
      ++n;
      if (line.empty()) continue;
      // Cut to note_chars before the program's name is taken off, so the kept message may be up to
      // 10 characters shorter. Each non-empty line overwrites the one before, which leaves the
      // last.
      std::string_view text = line.substr(0, note_chars);
      if (text.substr(0, 10) == "Pellinor: ") text.remove_prefix(10);
      e.last_message.assign(text.data(), text.size());
      note_failed_output(text, e);
    }
    if (reader.too_long()) fault = line_too_long(err_path, n + 1);
  }
  return e;
}
