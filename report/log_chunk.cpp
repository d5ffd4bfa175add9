#include "log_chunk.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum class kind {
  blank, header, point, coordinates, value, note, check_value, z2_check, follow, machine,
  lengths, iterate, unknown
};

struct line_kind {
  std::string_view prefix;
  kind k;
  int arg;  // exit code of a check, or the slot of a lengths line
};

// Every line Pellinor writes to log.txt, by its beginning.
const line_kind kinds[] = {
    {"[machine float(k = ", kind::machine, 0},
    {"MPFR value of z^2:", kind::z2_check, -4},
    {"MPFR value of z^2(approx):", kind::check_value, -8},
    {"MPFR value of real:", kind::check_value, -3},
    {"MPFR value of real_approx:", kind::check_value, -7},
    {"MPFR value of imag:", kind::check_value, -5},
    {"MPFR value of imag_approx:", kind::check_value, -5},
    {" ----  to check againt ", kind::follow, 0},
    {"my floatI(II) : real_I(len:", kind::value, 0},
    {"my floatI(==II) approx: real_I_approx(len:", kind::value, 0},
    {"my floatI(II): imaginary_I(len:", kind::value, 0},
    {"my floatI(==II) approx: imaginary_I_approx(len:", kind::value, 0},
    {"my floatI approx: real_I(len:", kind::value, 0},
    {"my floatII approx: real_II(len:", kind::value, 0},
    {"my floatI approx: imaginary_I(len:", kind::value, 0},
    {"my floatII approx: imaginary_II(len:", kind::value, 0},
    {" z2_I(len:", kind::value, 0},
    {" z2_I_approx(len:", kind::value, 0},
    {" z2_II(len:", kind::value, 0},
    {" z2_II_approx(len:", kind::value, 0},
    {" I.THREE NUMBERS LENGTHS ARE:", kind::lengths, 0},
    {" I.THREE NUMBERS LENGTHS(approx) ARE:", kind::lengths, 1},
    {"II.THREE NUMBERS LENGTHS ARE:", kind::lengths, 2},
    {"II.THREE NUMBERS LENGTHS(approx) ARE:", kind::lengths, 3},
    {"---ERROR---: ", kind::note, 0},
    {"ERROR: MPFR calculation not consistent!", kind::note, 1},
    {"     GMP result: ", kind::value, 0},
    {" but,fII result: ", kind::value, 0},
    {"(x0I y0I) is (", kind::coordinates, 0},
    {"(x0II y0II) is (", kind::coordinates, 0},
    {" Iterate ", kind::iterate, 0},
    {"(i,j)(", kind::point, 0},
    {"To calc delta...", kind::header, 0},
    {"Ended calc delta", kind::header, 1},
};

const line_kind unknown_kind{"", kind::unknown, 0};
const line_kind blank_kind{"", kind::blank, 0};

// The kinds whose prefix begins with a given pair of characters, so that a line
// is compared with a few prefixes only (most lines are met millions of times).
class kind_index {
 public:
  kind_index() {
    for (const line_kind& k : kinds) buckets_[key(k.prefix[0], k.prefix[1])].push_back(&k);
  }
  const line_kind& classify(std::string_view text) const {
    if (text.empty()) return blank_kind;
    if (text.size() < 2) return unknown_kind;
    for (const line_kind* k : buckets_[key(text[0], text[1])]) {
      if (text.substr(0, k->prefix.size()) == k->prefix) return *k;
    }
    return unknown_kind;
  }

 private:
  static std::size_t key(char a, char b) {
    return static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
  }
  std::vector<const line_kind*> buckets_[1 << 16];
};

const line_kind& classify(std::string_view text) {
  static const kind_index index;
  return index.classify(text);
}

// Reads a decimal int at the front of text and drops it; false when none is there.
bool take_int(std::string_view& text, int& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(r.ptr - text.data()));
  return true;
}

bool take_literal(std::string_view& text, std::string_view literal) {
  if (text.substr(0, literal.size()) != literal) return false;
  text.remove_prefix(literal.size());
  return true;
}

// A short excerpt of a line for a message.
std::string excerpt(std::string_view text) {
  constexpr std::size_t shown = 80;
  std::string s(text.substr(0, shown));
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  return text.size() > shown ? s + "..." : s;
}

// True when the machine value text stands for the double: it reads back as it,
// or it is what "%.32lf" writes for it (a tiny value, whose 32 fixed decimals do
// not pin the double down).
bool same_double(std::string_view text, double value) {
  std::string t(text);
  char* end = nullptr;
  double parsed = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return false;
  if (parsed == value) return true;
  char printed[400];
  std::snprintf(printed, sizeof printed, "%.32lf", value);
  return t == printed;
}

}  // namespace

chunk_parser::chunk_parser(const char* file, bool file_start, chunk_result& out,
                           fraction_scratch& scratch)
    : file_(file), file_start_(file_start), out_(out), scratch_(scratch) {}

bool chunk_parser::fault(long line, std::string text) {
  out_.fault.failed = true;
  out_.fault.where = {file_, line, std::move(text)};
  return false;
}

void chunk_parser::note(long line, std::string text) {
  ++out_.notes_total;
  if (out_.notes.size() < notes_kept) out_.notes.push_back({file_, line, std::move(text)});
}

std::string chunk_parser::point_name() const {
  return "(" + std::to_string(rec_.i) + "," + std::to_string(rec_.j) + ")";
}

bool chunk_parser::line(std::string_view text, bool terminated) {
  ++line_;
  out_.lines = line_;
  if (!terminated) {
    // A last line without its line end: the run was cut off while writing it.
    out_.cut_off = true;
    out_.cut_off_line = open_ ? rec_.line : line_;
    out_.cut_off_point = open_ ? point_name() : "";
    open_ = false;
    return true;
  }
  if (line_ == 1 && file_start_ && text != "To calc delta...") {
    return fault(line_, "not a Pellinor log: it begins with \"" + excerpt(text) +
                            "\" instead of \"To calc delta...\"");
  }
  return open_ ? inside_point(text) : outside_point(text);
}

bool chunk_parser::outside_point(std::string_view text) {
  const line_kind& k = classify(text);
  switch (k.k) {
    case kind::blank: return true;
    case kind::header:
      if (k.arg == 0) out_.headers.push_back(line_);
      return true;
    case kind::point: return start_point(text);
    default:
      return fault(line_, "line outside any point: \"" + excerpt(text) + "\"");
  }
}

bool chunk_parser::start_point(std::string_view text) {
  std::string_view rest = text.substr(6);
  int i = 0, j = 0;
  if (!take_int(rest, i) || !take_literal(rest, " ") || !take_int(rest, j) || rest != ")" ||
      i < 0 || i >= grid_width || j < 0 || j >= grid_height) {
    return fault(line_, "malformed point line \"" + excerpt(text) + "\"");
  }
  open_ = true;
  rec_ = point_record{};
  rec_.i = i;
  rec_.j = j;
  rec_.line = line_;
  rec_.agree.fill(agree_none);
  machine_ = machine_iterate(i, j);
  collector_.start(i, j);
  rounds_ = 0;
  z2_checks_.fill(0);
  length_lines_.fill(0);
  exceeds_.fill(false);
  for (auto& r : lengths_) r.fill(0);
  return true;
}

bool chunk_parser::inside_point(std::string_view text) {
  const line_kind& k = classify(text);
  switch (k.k) {
    case kind::blank:
    case kind::value:
    case kind::coordinates: return true;
    case kind::check_value:
      last_check_code_ = k.arg;
      if (rounds_ > 0) collector_.check_line(rounds_ - 1, text, scratch_);
      return true;
    case kind::follow: ++out_.checks; return true;
    case kind::note:
      if (k.arg == 1) out_.failed_check_code = last_check_code_;
      note(line_, std::string(text));
      return true;
    case kind::machine: return machine_line(text);
    case kind::z2_check: last_check_code_ = k.arg; return z2_check_line(text);
    case kind::lengths: return lengths_line(text, k.arg);
    case kind::iterate: return finish_point(text);
    case kind::point:
      return fault(rec_.line, "point " + point_name() + " ends without its rounds summary");
    default:
      return fault(line_, "corrupt line in point " + point_name() + ": \"" + excerpt(text) + "\"");
  }
}

bool chunk_parser::machine_line(std::string_view text) {
  std::string_view rest = text.substr(19);
  int k = 0;
  if (!take_int(rest, k) || k != rounds_) {
    return fault(line_, "round " + std::to_string(rounds_) + " of point " + point_name() +
                            " expected, found \"" + excerpt(text) + "\"");
  }
  std::size_t at = rest.find(",z2:");
  if (at == std::string_view::npos || k >= rounds_per_point) {
    return fault(line_, "malformed machine line \"" + excerpt(text) + "\"");
  }
  if (!same_double(rest.substr(at + 4), machine_.z2[k])) {
    note(line_, "point " + point_name() + " round " + std::to_string(k) +
                    ": the machine z2 differs from the double iteration of the point");
  }
  ++rounds_;
  return true;
}

bool chunk_parser::z2_check_line(std::string_view text) {
  std::size_t open = text.find("[FRACTION: ");
  fraction_text f;
  if (rounds_ == 0 || open == std::string_view::npos || text.back() != ']' ||
      !parse_fraction_text(text.substr(open + 11, text.size() - open - 12), f)) {
    return fault(line_, "malformed z^2 check line in point " + point_name() + ": \"" +
                            excerpt(text) + "\"");
  }
  int r = rounds_ - 1;
  ++z2_checks_[r];
  rec_.agree[r] = agreement_digits(f, machine_.z2[r], scratch_);
  collector_.z2_line(r, line_, f, rec_.agree[r], scratch_);
  exceeds_[r] = fraction_exceeds_four(f, scratch_);
  return true;
}

bool chunk_parser::lengths_line(std::string_view text, int slot) {
  std::string_view rest = text.substr(text.find(':') + 1);
  int a = 0, b = 0, c = 0;
  if (rounds_ == 0 || !take_int(rest, a) || !take_literal(rest, ",") || !take_int(rest, b) ||
      !take_literal(rest, ",") || !take_int(rest, c) || !rest.empty()) {
    return fault(line_, "malformed lengths line \"" + excerpt(text) + "\"");
  }
  int r = rounds_ - 1;
  ++length_lines_[r];
  lengths_[r][slot * 3 + 0] = a;
  lengths_[r][slot * 3 + 1] = b;
  lengths_[r][slot * 3 + 2] = c;
  return true;
}

bool chunk_parser::finish_point(std::string_view text) {
  std::string_view rest = text.substr(9);
  int k = 0;
  if (!take_int(rest, k) || rest != " rounds." || k < 0 || k > rounds_per_point) {
    return fault(line_, "malformed rounds summary \"" + excerpt(text) + "\"");
  }
  int expected = k < rounds_per_point ? k + 1 : rounds_per_point;
  for (int r = 0; r < rounds_; ++r) {
    if (z2_checks_[r] != 1 || length_lines_[r] != 4) {
      return fault(line_, "point " + point_name() + " round " + std::to_string(r) +
                              " lacks lines (a z^2 check or a lengths line)");
    }
  }
  if (rounds_ != expected) {
    return fault(line_, "point " + point_name() + " says " + std::to_string(k) +
                            " rounds but logs " + std::to_string(rounds_));
  }
  for (int r = 0; r < rounds_; ++r) {
    if (exceeds_[r] != (r == k)) {
      note(line_, "point " + point_name() + ": the rounds summary says " + std::to_string(k) +
                      " but the reference z^2 of round " + std::to_string(r) +
                      (exceeds_[r] ? " exceeds 4" : " does not exceed 4"));
    }
    round_length_stats& s = out_.lengths[r];
    ++s.points;
    for (int n = 0; n < length_series; ++n) {
      s.sum[n] += lengths_[r][n];
      if (lengths_[r][n] > s.max[n]) s.max[n] = lengths_[r][n];
    }
  }
  rec_.escape_round = k;
  rec_.machine_escape_round = machine_.escape_round;
  rec_.logged_rounds = rounds_;
  for (int f = 0; f < format_count; ++f) {
    rec_.format_escape_round[f] = static_cast<std::int8_t>(collector_.escape_round(f));
  }
  collector_.finish(rounds_, out_.rounds);
  out_.points.push_back(rec_);
  open_ = false;
  return true;
}

void chunk_parser::end_of_file() {
  if (!open_) return;
  out_.cut_off = true;
  out_.cut_off_line = rec_.line;
  out_.cut_off_point = point_name();
  open_ = false;
}

void chunk_parser::end_of_stretch() {
  if (open_) fault(rec_.line, "point " + point_name() + " ends without its rounds summary");
}
