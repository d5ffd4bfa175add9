/*
 * Checks one stretch of a log, a line at a time, and gathers its finished points in a
 * chunk_result. line() sends a line to outside_point or inside_point, depending on whether a point
 * is open; both sort it by its beginning, and may_follow fixes the order of lines within a round.
 * Value lines are parsed into shown_, where the check and lengths lines that come later in the
 * round find them to compare with. finish_point closes a point and adds its record to the result.
 * A check that fails fills out_.fault and returns false up through line(). When the lines run out,
 * end_of_file or end_of_stretch decides what a point still open means.
 */
#include "log_chunk.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "decimal_integer.h"
#include "double_text.h"
#include "input_file.h"
#include "line_reader.h"
#include "lab_rules.h"
#include "log_lines.h"

namespace {

// The place of a line in a point: round covers the lines whose order may_follow rules, iterate is
// the summary that closes a point, and header and point are accepted outside a point only.
enum class kind { blank, header, point, coordinates, round, iterate, unknown };

using rl = round_line;

struct line_kind {
  std::string_view prefix;
  kind k;
  rl line;
  // In the other kinds it serves as an index: a coordinates line gives the number of coordinates
  // lines that must come before it, and a header 0 for the opening line, 1 for the closing one.
  int code;  // exit code of a failed check of this kind
};

// Every line Pellinor writes to log.txt, by its beginning.
const line_kind kinds[] = {
    {lab::machine_line::start, kind::round, rl::machine, 0},
    {"MPFR value of z^2:", kind::round, rl::check_z2, -4},
    {"MPFR value of z^2(approx):", kind::round, rl::check_z2_approx, -8},
    {"MPFR value of real:", kind::round, rl::check_real, -3},
    {"MPFR value of real_approx:", kind::round, rl::check_real_approx, -7},
    {"MPFR value of imag:", kind::round, rl::check_imag, -5},
    {"MPFR value of imag_approx:", kind::round, rl::check_imag_approx, -5},
    {" ----  to check againt real_partII...", kind::round, rl::follow_real, 0},
    {" ----  to check againt real_partII_approx...", kind::round, rl::follow_real_approx, 0},
    {" ----  to check againt imaginary_partII...", kind::round, rl::follow_imag, 0},
    {" ----  to check againt imaginary_partII_approx...", kind::round, rl::follow_imag_approx, 0},
    {" ----  to check againt z_abs_squareII...", kind::round, rl::follow_z2, 0},
    {" ----  to check againt z_abs_squareII_approx...", kind::round, rl::follow_z2_approx, 0},
    {"my floatI(II) : real_I(len:", kind::round, rl::real_I, 0},
    {"my floatI(==II) approx: real_I_approx(len:", kind::round, rl::real_I_approx, 0},
    {"my floatI(II): imaginary_I(len:", kind::round, rl::imag_I, 0},
    {"my floatI(==II) approx: imaginary_I_approx(len:", kind::round, rl::imag_I_approx, 0},
    {"my floatI approx: real_I(len:", kind::round, rl::real_I_apart, 0},
    {"my floatII approx: real_II(len:", kind::round, rl::real_II_apart, 0},
    {"my floatI approx: imaginary_I(len:", kind::round, rl::imag_I_apart, 0},
    {"my floatII approx: imaginary_II(len:", kind::round, rl::imag_II_apart, 0},
    {" z2_I(len:", kind::round, rl::z2_I, 0},
    {" z2_I_approx(len:", kind::round, rl::z2_I_approx, 0},
    {" z2_II(len:", kind::round, rl::z2_II, 0},
    {" z2_II_approx(len:", kind::round, rl::z2_II_approx, 0},
    {" I.THREE NUMBERS LENGTHS ARE:", kind::round, rl::lengths_I, 0},
    {" I.THREE NUMBERS LENGTHS(approx) ARE:", kind::round, rl::lengths_I_approx, 0},
    {"II.THREE NUMBERS LENGTHS ARE:", kind::round, rl::lengths_II, 0},
    {"II.THREE NUMBERS LENGTHS(approx) ARE:", kind::round, rl::lengths_II_approx, 0},
    {"---ERROR---: real_I_approx and real_II_approx NOT consistent.", kind::round, rl::real_error, 0},
    {"---ERROR---: imaginary_I_approx and imaginary_II_approx NOT consistent.", kind::round, rl::imag_error, 0},
    {"---ERROR---: z2_I_approx and z2_II_approx NOT consistent.", kind::round, rl::z2_error, 0},
    {"ERROR: MPFR calculation not consistent! ", kind::round, rl::mpfr_failure, 0},
    {"     GMP result: ", kind::round, rl::gmp_result, 0},
    {" but,fII result: ", kind::round, rl::fii_result, 0},
    {"(x0I y0I) is (", kind::coordinates, rl::none, 0},
    {"(x0II y0II) is (", kind::coordinates, rl::none, 1},
    {" Iterate ", kind::iterate, rl::none, 0},
    {"(i,j)(", kind::point, rl::none, 0},
    {"To calc delta...", kind::header, rl::none, 0},
    {"Ended calc delta", kind::header, rl::none, 1},
};

const line_kind unknown_kind{"", kind::unknown, rl::none, 0};
const line_kind blank_kind{"", kind::blank, rl::none, 0};

// The kinds whose prefix begins with a given pair of characters, so that a line
// is compared with a few prefixes only (most lines are met millions of times).
class kind_index {
 public:
  kind_index() {
    // Reads two characters of the prefix, so an entry in the table needs at least two. Entries
    // with the same pair keep the table's order, and the first that matches wins.
    for (const line_kind& k : kinds) buckets_[key(k.prefix[0], k.prefix[1])].push_back(&k);
  }
  const line_kind& classify(std::string_view text) const {
    if (text.empty()) return blank_kind;
    // A single character has no key, and no prefix is that short.
    if (text.size() < 2) return unknown_kind;
    for (const line_kind* k : buckets_[key(text[0], text[1])]) {
      if (text.substr(0, k->prefix.size()) == k->prefix) return *k;
    }
    return unknown_kind;
  }

 private:
  // The casts keep bytes from 0x80 up from becoming negative indexes where char is signed. "(i"
  // gives 0x28 << 8 | 0x69 = 10345.
  static std::size_t key(char a, char b) {
    return static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
  }
  // One bucket for each pair of bytes, so a key needs no range check.
  std::vector<const line_kind*> buckets_[1 << 16];
};

const line_kind& classify(std::string_view text) {
  // Built at the first call, which the language makes happen once even when several threads arrive
  // together; after that it is only read.
  static const kind_index index;
  return index.classify(text);
}

// The line that must come before `l` in a round (a comparison group has two
// forms, so some lines have two possible predecessors).
bool may_follow(rl last, rl l) {
  auto one_of = [last](std::initializer_list<rl> lines) {
    for (rl x : lines) {
      if (x == last) return true;
    }
    return false;
  };
  switch (l) {
    // A round opens the point or follows a complete round, whose last line is the follow line of
    // the approx z² check.
    case rl::machine: return one_of({rl::none, rl::follow_z2_approx});
    // From here a part group has two ways: real_I, real_I_approx when its types agree, or
    // real_I_apart, real_II_apart, real_error when they do not. Both meet again at check_real; the
    // imaginary part goes the same way.
    case rl::real_I: case rl::real_I_apart: return last == rl::machine;
    case rl::real_I_approx: return last == rl::real_I;
    case rl::real_II_apart: return last == rl::real_I_apart;
    case rl::real_error: return last == rl::real_II_apart;
    case rl::check_real: return one_of({rl::real_I_approx, rl::real_error});
    case rl::check_real_approx: return last == rl::follow_real;
    case rl::imag_I: case rl::imag_I_apart: return last == rl::follow_real_approx;
    case rl::imag_I_approx: return last == rl::imag_I;
    case rl::imag_II_apart: return last == rl::imag_I_apart;
    case rl::imag_error: return last == rl::imag_II_apart;
    case rl::check_imag: return one_of({rl::imag_I_approx, rl::imag_error});
    case rl::check_imag_approx: return last == rl::follow_imag;
    case rl::z2_I: return last == rl::follow_imag_approx;
    case rl::z2_I_approx: return last == rl::z2_I;
    case rl::z2_II: return last == rl::z2_I_approx;
    case rl::z2_II_approx: return last == rl::z2_II;
    case rl::z2_error: return last == rl::z2_II_approx;
    case rl::lengths_I: return one_of({rl::z2_II_approx, rl::z2_error});
    case rl::lengths_I_approx: return last == rl::lengths_I;
    case rl::lengths_II: return last == rl::lengths_I_approx;
    case rl::lengths_II_approx: return last == rl::lengths_II;
    case rl::check_z2: return last == rl::lengths_II_approx;
    case rl::check_z2_approx: return last == rl::follow_z2;
    case rl::follow_real: case rl::follow_real_approx: case rl::follow_imag:
    case rl::follow_imag_approx: case rl::follow_z2: case rl::follow_z2_approx:
      // Rests on the order of the enum: a follow line's enumerator must be one more than that of
      // its check line. Moving an enumerator of rl changes what is accepted here.
      return static_cast<int>(last) + 1 == static_cast<int>(l);
    // A failure can come after any of the six follow lines. Nothing but gmp_result and then
    // fii_result may come after it, and no line may follow fii_result, so the point cannot reach
    // its rounds summary.
    case rl::mpfr_failure:
      return one_of({rl::follow_real, rl::follow_real_approx, rl::follow_imag, rl::follow_imag_approx,
                     rl::follow_z2, rl::follow_z2_approx});
    case rl::gmp_result: return last == rl::mpfr_failure;
    case rl::fii_result: return last == rl::gmp_result;
    default: return false;
  }
}

// Reads a decimal int at the front of text and drops it; false when none is there.
bool take_int(std::string_view& text, int& out) {
  // from_chars takes a minus sign but no blank and no plus sign, and a number too large for int is
  // an error. On false the text is left as it was, so a caller can still quote it.
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(r.ptr - text.data()));
  return true;
}

bool take_literal(std::string_view& text, std::string_view literal) {
  // substr stops at the end of the text, so a text shorter than the literal just compares unequal.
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

// The decimal value of a value line, after its "(len:": "%d): %s%s, " for a
// comparison group, "%d):%s%s" for my_floatI's z², "%d, point_pos_r:%d):%s%s"
// for my_floatII's. Only z² lines may show their first lab::shown_z2_digits
// characters alone.
bool parse_value(rl l, std::string_view rest, shown_decimal& v) {
  int length = 0, point = -1;
  bool z2 = l == rl::z2_I || l == rl::z2_I_approx || l == rl::z2_II || l == rl::z2_II_approx;
  bool type_two = l == rl::z2_II || l == rl::z2_II_approx;
  // No string of Pellinor's is longer than a line: the bound keeps the checks'
  // powers of ten small whatever a line claims.
  if (!take_int(rest, length) || length < 0 || length > static_cast<int>(longest_line)) return false;
  // point_pos_r counts digits of the same string, so it cannot exceed the length.
  if (type_two && (!take_literal(rest, ", point_pos_r:") || !take_int(rest, point) || point < 0 || point > length)) {
    return false;
  }
  if (!take_literal(rest, z2 ? "):" : "): ") || rest.empty() || (rest[0] != ' ' && rest[0] != '-')) return false;
  // The sign takes one column, a blank or '-', and is not counted in the length: "4): -1.25, "
  // gives minus, the digits "1.25" and length 4.
  v.minus = rest[0] == '-';
  rest.remove_prefix(1);
  if (!z2) {
    if (rest.size() < 2 || rest.substr(rest.size() - 2) != ", ") return false;
    rest.remove_suffix(2);
  }
  // The length is that of the whole string even where fewer characters are shown. A z² string
  // longer than lab::shown_z2_digits must show exactly that many; claim_of later takes the
  // difference as the missing digits.
  long expected = z2 ? std::min<long>(length, lab::shown_z2_digits) : length;
  if (static_cast<long>(rest.size()) != expected) return false;
  v.digits.assign(rest.data(), rest.size());
  v.length = length;
  // Stays -1 for my_floatI, by which claim_of knows to look for the point in the digits
  // themselves.
  v.point_pos_r = point;
  return true;
}

}  // namespace

chunk_parser::chunk_parser(const char* file, bool file_start, chunk_result& out, check_scratch& scratch,
                           std::atomic<long>& points_total)
    : file_(file), file_start_(file_start), out_(out), scratch_(scratch), points_total_(points_total) {}

// Returns false in every case, so a check can end with "return fault(...)". A second call replaces
// the first message, so parsing has to stop at the first false.
bool chunk_parser::fault(long line, std::string text) {
  out_.fault.failed = true;
  out_.fault.where = {file_, line, std::move(text)};
  return false;
}

// The other line's number is kept as a number beside the two halves of the message. line_ counts
// from this parser's first line, which need not be the file's first, so a number already written
// into the text would be hard to shift.
bool chunk_parser::fault_naming(long line, std::string head, long other, std::string tail) {
  out_.fault_names_line = other;
  out_.fault_tail = std::move(tail);
  return fault(line, std::move(head));
}

// notes_total counts on after notes_kept notes are stored, so it can be larger than
// out_.notes.size().
void chunk_parser::note(long line, std::string_view text) {
  ++out_.notes_total;
  if (out_.notes.size() < notes_kept) out_.notes.push_back({file_, line, std::string(text.substr(0, note_chars))});
}

std::string chunk_parser::point_name() const {
  return "(" + std::to_string(rec_.i) + "," + std::to_string(rec_.j) + ")";
}

std::string chunk_parser::round_name() const {
  // machine_line has already counted the current round when this is called, hence the - 1: in
  // round 0 rounds_ is 1.
  return "point " + point_name() + " round " + std::to_string(rounds_ - 1);
}

bool chunk_parser::line(std::string_view text, bool terminated) {
  ++line_;
  out_.lines = line_;
  if (!terminated) {
    // A last line without its line end: the run was cut off while writing it.
    // Pellinor writes printable text only; NUL bytes are what a power loss leaves.
    if (!is_printable(text)) return fault(line_, corrupt_last_line);
    // A cut inside a point gives up the whole point, so the place reported is the point's first
    // line. This holds even when the cut line is the rounds summary with just its line end
    // missing.
    out_.cut_off = true;
    out_.cut_off_line = open_ ? rec_.line : line_;
    out_.cut_off_point = open_ ? point_name() : "";
    // With the point closed, a later end_of_file or end_of_stretch adds nothing to this.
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
      // The prefix is the whole header line; one with more text behind it falls through to the
      // fault.
      if (text != k.prefix) break;
      // Only the opening header is recorded, and no more than two of them, however many the
      // stretch holds.
      if (k.code == 0 && out_.headers.size() < 2) out_.headers.push_back(line_);
      return true;
    case kind::point: return start_point(text);
    default: break;
  }
  return fault(line_, "line outside any point: \"" + excerpt(text) + "\"");
}

bool chunk_parser::start_point(std::string_view text) {
  // Skips "(i,j)(", six characters that classify has already matched; "(i,j)(12 34)" gives i = 12
  // and j = 34.
  std::string_view rest = text.substr(6);
  int i = 0, j = 0;
  if (!take_int(rest, i) || !take_literal(rest, " ") || !take_int(rest, j) || rest != ")" ||
      i < 0 || i >= lab::grid_width || j < 0 || j >= lab::grid_height) {
    return fault(line_, "malformed point line \"" + excerpt(text) + "\"");
  }
  // Everything that gathers over a point starts anew here. shown_ and seen_line_ keep their old
  // entries: seen_, cleared at each machine line, keeps those from being used.
  open_ = true;
  coordinates_ = 0;
  rec_ = point_record{};
  rec_.i = i;
  rec_.j = j;
  rec_.line = line_;
  rec_.agree.fill(agree_none);
  // The double iteration is computed here for the whole point; machine_line then compares the
  // logged rounds with it.
  machine_ = machine_iterate(i, j);
  collector_.start(i, j);
  rounds_ = 0;
  last_ = rl::none;
  exceeds_.fill(false);
  for (auto& r : lengths_) r.fill(0);
  return true;
}

bool chunk_parser::inside_point(std::string_view text) {
  const line_kind& k = classify(text);
  switch (k.k) {
    case kind::blank: return true;
    case kind::coordinates:
      // Takes the two coordinates lines once, in their order, and before the first round; a break
      // here or below ends at the "out of place" fault.
      if (k.code != coordinates_ || rounds_ > 0) break;
      ++coordinates_;
      return true;
    case kind::round:
      if (coordinates_ != 2 || !may_follow(last_, k.line)) break;
      // The failure line does not say which check failed, so the code of the latest check line is
      // kept for it: after "MPFR value of z^2:" a failure reports -4.
      if (k.code != 0) last_check_code_ = k.code;
      return next_in_round(k.line, text);
    case kind::iterate:
      if (last_ != rl::follow_z2_approx) break;
      return finish_point(text);
    case kind::point:
      // The fault is put at the line where the open point began, not at the new point's line.
      return fault(rec_.line, "point " + point_name() + " ends without its rounds summary");
    default:
      return fault(line_, "corrupt line in point " + point_name() + ": \"" + excerpt(text) + "\"");
  }
  return fault(line_, "line out of place in point " + point_name() + " (a line is missing, repeated or "
                      "moved): \"" + excerpt(text) + "\"");
}

bool chunk_parser::next_in_round(rl l, std::string_view text) {
  last_ = l;
  // Forgets the previous round's lines. Without this, a round that logs a part in its other form
  // would be compared with a value left in shown_ from an earlier round.
  if (l == rl::machine) seen_ = 0;
  // One bit for each enumerator of rl, so their values must stay below 64.
  seen_ |= std::uint64_t{1} << static_cast<int>(l);
  seen_line_[static_cast<int>(l)] = line_;
  switch (l) {
    case rl::machine: return machine_line(text);
    case rl::check_real: case rl::check_real_approx: case rl::check_imag:
    case rl::check_imag_approx: case rl::check_z2: case rl::check_z2_approx:
      return check_line(l, text);
    case rl::lengths_I: case rl::lengths_I_approx: case rl::lengths_II: case rl::lengths_II_approx:
      return lengths_line(l, text);
    case rl::follow_real: case rl::follow_real_approx: case rl::follow_imag:
    case rl::follow_imag_approx: case rl::follow_z2: case rl::follow_z2_approx:
      // A check is counted at its follow line, not at its check line.
      ++out_.checks;
      return true;
    case rl::real_error: case rl::imag_error: case rl::z2_error:
      note(line_, text);
      return true;
    case rl::mpfr_failure:
      out_.failed_check_code = last_check_code_;
      note(line_, text);
      return true;
    case rl::gmp_result: case rl::fii_result: return true;
    default: return value_line(l, text);
  }
}

bool chunk_parser::machine_line(std::string_view text) {
  namespace words = lab::machine_line;
  std::string_view rest = text.substr(words::start.size());
  int k = 0;
  // Rounds must be numbered 0, 1, 2, ... without a gap. The upper bound also keeps k an index
  // within the per-round arrays.
  if (!take_int(rest, k) || k != rounds_ || k >= lab::rounds_per_point) {
    return fault(line_, "round " + std::to_string(rounds_) + " of point " + point_name() +
                            " expected, found \"" + excerpt(text) + "\"");
  }
  std::size_t imag_at = rest.find(words::imag), z2_at = rest.find(words::z2);
  if (!take_literal(rest, words::real) || imag_at == std::string_view::npos || z2_at == std::string_view::npos ||
      z2_at < imag_at) {
    return fault(line_, "malformed machine line \"" + excerpt(text) + "\"");
  }
  imag_at -= words::real.size();  // the offsets were found before the label was taken
  z2_at -= words::real.size();
  // Counted before the numbers are compared, so that round_name in the fault below names this
  // round.
  ++rounds_;
  ++out_.machine_lines;
  if (!is_fixed_32_text(rest.substr(0, imag_at), machine_.real[k]) ||
      !is_fixed_32_text(rest.substr(imag_at + words::imag.size(), z2_at - imag_at - words::imag.size()),
                        machine_.imag[k]) ||
      !is_fixed_32_text(rest.substr(z2_at + words::z2.size()), machine_.z2[k])) {
    return fault(line_, round_name() + ": the machine line is not the double iteration of the point");
  }
  return true;
}

bool chunk_parser::value_line(rl l, std::string_view text) {
  std::size_t open = text.find("(len:");
  shown_decimal& v = shown_[static_cast<int>(l)];
  // The 5 skips "(len:". The value goes to the slot of its line kind, where the round's check line
  // and lengths line look for it.
  if (open == std::string_view::npos || !parse_value(l, text.substr(open + 5), v)) {
    return fault(line_, "malformed value line in " + round_name() + ": \"" + excerpt(text) + "\"");
  }
  return true;
}

bool chunk_parser::check_line(rl l, std::string_view text) {
  std::size_t colon = text.find(':');
  std::string_view rest = text.substr(colon + 1);
  std::size_t exp_at = rest.find(", exp:");
  int exponent = 0;
  fraction_text f;
  std::string_view rendering = rest.substr(0, exp_at);
  if (exp_at != std::string_view::npos) rest.remove_prefix(exp_at + 6);
  // k in rendering_is is the digit count less this exponent, and a power of five that large is
  // built from it; the bound keeps a corrupt exponent from asking for a huge one.
  if (exp_at == std::string_view::npos || !take_int(rest, exponent) || std::abs(exponent) > static_cast<int>(longest_line) ||
      !take_literal(rest, ", [FRACTION: ") ||
      rest.empty() || rest.back() != ']' || !parse_fraction_text(rest.substr(0, rest.size() - 1), f)) {
    return fault(line_, "malformed check line in " + round_name() + ": \"" + excerpt(text) + "\"");
  }
  // 0 lets rendering_matches find the precision from the number of digits. A z² value with
  // point_pos_r 30 gets 53 * (30 / 15 + 2) = 212 bits instead.
  long precision = 0;
  rl values[2] = {rl::none, rl::none};
  switch (l) {
    case rl::check_real: values[0] = rl::real_I; break;
    case rl::check_real_approx: values[0] = rl::real_I_approx; break;
    case rl::check_imag: values[0] = rl::imag_I; break;
    case rl::check_imag_approx: values[0] = rl::imag_I_approx; break;
    // Both forms of z² have come by now, since may_follow lets the z² checks in only after the
    // lengths lines, and those after the z² values.
    case rl::check_z2: values[0] = rl::z2_II; values[1] = rl::z2_I; break;
    default: values[0] = rl::z2_II_approx; values[1] = rl::z2_I_approx; break;
  }
  // The value a check compares is its line's my_floatII value, which decides the
  // precision; the z² lines give its point_pos_r, the part groups do not.
  if (l == rl::check_z2 || l == rl::check_z2_approx) precision = check_precision(shown_[static_cast<int>(values[0])].point_pos_r);
  // A cut that cut nothing logs the approx check as the exact one: what was
  // checked for the one holds for the other.
  bool repeat = (l == rl::check_real_approx || l == rl::check_imag_approx || l == rl::check_z2_approx) &&
                checked_.text == text.substr(colon) && checked_.precision == precision;
  fraction_scratch& z = scratch_.fractions;
  // A repeated line's fraction is needed only where a value differs from the one
  // the first line matched (the records take nothing from a repeat).
  bool loaded = !repeat;
  if (loaded) load_fraction(f, z);
  // The first value the line is compared with, when all its digits are shown,
  // is read once for both checks: the rendering's digits are mostly its own.
  bool first_known = false, first_read = false;
  if (!repeat && seen(values[0])) {
    first_known = claim_of(shown_[static_cast<int>(values[0])], scratch_.claims[0]);
    // z.claimed can stand for the number only when no digit is missing; a value shown in part is
    // read again by claim_matches.
    first_read = first_known && scratch_.claims[0].missing == 0 && set_decimal(z.claimed, scratch_.claims[0].digits);
  }
  // Refers to claims[0] without copying it, so that claim must stay unchanged while near is in
  // use.
  read_claim near{scratch_.claims[0], z.claimed};
  if (!repeat && !rendering_matches(rendering, exponent, precision, z, scratch_.renderings, first_read ? &near : nullptr)) {
    return fault(line_, round_name() + ": the fraction is not the MPFR value beside it");
  }
  bool matched[2] = {false, false};
  for (int n = 0; n < 2; ++n) {
    rl v = values[n];
    // A group whose two types disagree shows the approx values only: nothing to compare.
    if (v == rl::none || !seen(v)) continue;
    const shown_decimal& d = shown_[static_cast<int>(v)];
    // The fraction is the same and so is the shown value, so the match is already known.
    // matched[n] stays false here because claims[n] was not filled: the comparison with claims[0]
    // below must not use an old claim.
    if (repeat && checked_.values[n] != rl::none && d == shown_[static_cast<int>(checked_.values[n])]) continue;
    decimal_claim& c = scratch_.claims[n];
    bool known = n == 0 && !repeat ? first_known : claim_of(d, c);
    // my_floatI and my_floatII of |z|² mostly claim the same number: checked once.
    if (known && n == 1 && matched[0] && c == scratch_.claims[0]) continue;
    // A repeat reaches this only when the approx value is shown differently from the exact one;
    // its fraction is then loaded once, for both values.
    if (known && !loaded) {
      load_fraction(f, z);
      loaded = true;
    }
    if (!known || !claim_matches(c, z, n == 0 && first_read ? z.claimed : nullptr)) {
      return fault_naming(line_, round_name() + ": the fraction is not the value of line ",
                          seen_line_[static_cast<int>(v)]);
    }
    matched[n] = true;
  }
  // From the colon on, so without the label: an approx line can then equal the exact line before
  // it. may_follow puts the exact check of the same part and round just before its approx check,
  // so what is kept here belongs to the same round.
  checked_.text.assign(text.substr(colon));
  checked_.precision = precision;
  // A value not seen in this round is kept as none, so a repeat does not take it for one that was
  // matched.
  for (int n = 0; n < 2; ++n) checked_.values[n] = values[n] != rl::none && seen(values[n]) ? values[n] : rl::none;
  const int r = rounds_ - 1;
  // The exact z² line is never a repeat, so z was loaded from f above. The round's agreement and
  // whether it exceeds the bound are taken from this fraction, not from the approx one.
  if (l == rl::check_z2) {
    collector_.keep_z2(z);
    rec_.agree[r] = agreement_digits(f, machine_.z2[r], z);
    collector_.z2_line(r, line_, f, rec_.agree[r], z);
    exceeds_[r] = fraction_escaped(f, z);
  } else {
    collector_.check_line(r, text, f, z);
  }
  return true;
}

bool chunk_parser::lengths_line(rl l, std::string_view text) {
  std::string_view rest = text.substr(text.find(':') + 1);
  // The lengths of the real part, the imaginary part and z², in that order.
  int v[3] = {0, 0, 0};
  if (!take_int(rest, v[0]) || !take_literal(rest, ",") || !take_int(rest, v[1]) ||
      !take_literal(rest, ",") || !take_int(rest, v[2]) || !rest.empty()) {
    return fault(line_, "malformed lengths line \"" + excerpt(text) + "\"");
  }
  // The value lines of the round that show the same three lengths, in either
  // form of a comparison group.
  rl of[3][2];
  // The slot picks three neighbouring places of a round in lengths_: slot * 3 + n, so z² of
  // my_floatII's approx line (slot 3, n = 2) is number 11.
  int slot = 0;
  switch (l) {
    case rl::lengths_I: slot = 0; of[0][0] = rl::real_I; of[1][0] = rl::imag_I; of[2][0] = rl::z2_I; break;
    case rl::lengths_I_approx:
      slot = 1; of[0][0] = rl::real_I_approx; of[1][0] = rl::imag_I_approx; of[2][0] = rl::z2_I_approx; break;
    case rl::lengths_II: slot = 2; of[0][0] = rl::none; of[1][0] = rl::none; of[2][0] = rl::z2_II; break;
    default:
      slot = 3; of[0][0] = rl::real_II_apart; of[1][0] = rl::imag_II_apart; of[2][0] = rl::z2_II_approx; break;
  }
  of[0][1] = slot == 1 ? rl::real_I_apart : rl::none;
  of[1][1] = slot == 1 ? rl::imag_I_apart : rl::none;
  of[2][1] = rl::none;
  int r = rounds_ - 1;
  for (int n = 0; n < 3; ++n) {
    for (rl shown : of[n]) {
      // Of the two forms of a group a round logs one, so lines not seen are passed over; where
      // neither was seen, the length is stored without a comparison.
      if (shown == rl::none || !seen(shown)) continue;
      if (shown_[static_cast<int>(shown)].length != v[n]) {
        return fault_naming(line_, round_name() + ": length " + std::to_string(v[n]) + " differs from line ",
                            seen_line_[static_cast<int>(shown)]);
      }
    }
    lengths_[r][slot * 3 + n] = v[n];
  }
  // my_floatII's string of a part is my_floatI's without its point: the lengths
  // of the type II parts follow from the type I lines of a consistent group.
  if (slot >= 2) {
    for (int n = 0; n < 2; ++n) {
      rl from = slot == 2 ? (n ? rl::imag_I : rl::real_I) : (n ? rl::imag_I_approx : rl::real_I_approx);
      if (!seen(from)) continue;
      // A zero has a string of zeros of its own length in each type.
      const shown_decimal& d = shown_[static_cast<int>(from)];
      if (d.digits.find_first_not_of("0.") == std::string::npos) continue;
      // "1.25" has length 4 in my_floatI, so my_floatII must give 3; a string without a point
      // keeps its length.
      long expected = d.length - (d.digits.find('.') != std::string::npos ? 1 : 0);
      if (v[n] != expected) {
        return fault_naming(line_, round_name() + ": length " + std::to_string(v[n]) + " does not fit line ",
                            seen_line_[static_cast<int>(from)], " (" + std::to_string(expected) + " without the point)");
      }
    }
  }
  return true;
}

bool chunk_parser::finish_point(std::string_view text) {
  // Skips " Iterate ", nine characters.
  std::string_view rest = text.substr(9);
  int k = 0;
  if (!take_int(rest, k) || rest != " rounds." || k < 0 || k > lab::rounds_per_point) {
    return fault(line_, "malformed rounds summary \"" + excerpt(text) + "\"");
  }
  // k is the round in which the point escaped, counted from 0: "3 rounds" means rounds 0 to 3, so
  // four are logged. k = lab::rounds_per_point stands for no escape, with every round logged.
  int expected = k < lab::rounds_per_point ? k + 1 : lab::rounds_per_point;
  if (rounds_ != expected) {
    return fault(line_, "point " + point_name() + " says " + std::to_string(k) +
                            " rounds but logs " + std::to_string(rounds_));
  }
  // fetch_add gives the count before this point, so the grid's last point sees width * height - 1
  // and passes, and the next one fails. Being atomic, it gives parsers that share the counter
  // different numbers.
  if (points_total_.fetch_add(1) >= static_cast<long>(lab::grid_width) * lab::grid_height) {
    return fault(line_, "more points than the grid has");
  }
  for (int r = 0; r < rounds_; ++r) {
    // The reference z² should exceed the bound in round k and in no other; for k =
    // lab::rounds_per_point, in none. A difference is noted but does not stop the parsing.
    if (exceeds_[r] != (r == k)) {
      note(line_, "point " + point_name() + ": the rounds summary says " + std::to_string(k) +
                      " but the reference z^2 of round " + std::to_string(r) +
                      (exceeds_[r] ? " exceeds " : " does not exceed ") + lab::escape_bound.rational);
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
  // The one place where a point enters out_.points, so a point that is cut off or at fault leaves
  // no record there, though its lines are already in counts such as machine_lines and checks.
  out_.points.push_back(rec_);
  open_ = false;
  return true;
}

// At the end of the file an open point means that the run stopped in the middle of it: this is
// reported as a cut, not as a fault.
void chunk_parser::end_of_file() {
  if (!open_) return;
  out_.cut_off = true;
  out_.cut_off_line = rec_.line;
  out_.cut_off_point = point_name();
  open_ = false;
}

// Where a stretch ends, a point must have ended too, so an open one is a fault here. Call it only
// if no line has failed: a fault leaves the point open, and this would replace its message.
void chunk_parser::end_of_stretch() {
  if (open_) fault(rec_.line, "point " + point_name() + " ends without its rounds summary");
}
