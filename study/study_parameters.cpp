/*
 * Turns option texts into one study_parameters value, and that value into the texts that identify
 * the study. The order matters: start from default_study_parameters, call apply_study_option for
 * each option, then finish_study_parameters, and only then use canonical_text, parameters_hash or
 * canonical_command, since until that step the corner fields may hold a centre. Values are checked
 * before they are stored, so a refused one leaves the parameters as they were.
 */
#include "study_parameters.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "lab_constants.h"

namespace {

// A whole number from `low` to `high` written in decimal digits alone, else -1.
long long whole_number(const std::string& text, long long low, long long high) {
  // Eighteen digits stay below 10^18, so n cannot overflow a long long. Signs and spaces fail the
  // digit test, leading zeros pass ("007" is 7), and -1 can mean failure because the callers'
  // lower bounds are positive.
  if (text.empty() || text.size() > 18) return -1;
  long long n = 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return -1;
    n = n * 10 + (ch - '0');
  }
  return n < low || n > high ? -1 : n;
}

std::string quoted(const std::string& name, const std::string& value) { return name + " \"" + value + "\""; }

// "X,Y" as two exact decimals.
bool parse_pair(const std::string& text, exact_decimal& x, exact_decimal& y) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  auto a = parse_exact_decimal(text.substr(0, comma));
  auto b = parse_exact_decimal(text.substr(comma + 1));
  if (!a || !b) return false;
  x = *a;
  y = *b;
  return true;
}

// Goes by format index, not by the order typed, so "double,float" and "float,double" yield the
// same canonical text and hash.
std::string formats_list(const study_parameters& p) {
  std::string out;
  for (int f = 0; f < format_count; ++f)
    if (p.formats[f]) out += (out.empty() ? "" : ",") + std::string(format_names[f]);
  return out;
}

}  // namespace

std::vector<format_id> study_parameters::studied_formats() const {
  std::vector<format_id> out;
  for (int f = 0; f < format_count; ++f)
    if (formats[f]) out.push_back(static_cast<format_id>(f));
  return out;
}

study_parameters default_study_parameters() {
  study_parameters p;
  p.corner_re = *parse_exact_decimal(lab::x_min.decimal);
  p.corner_im = *parse_exact_decimal(lab::y_max.decimal);
  // The laboratory's pitch: the larger of its two steps, 4.5/500 and 4/250.
  p.pitch = *parse_exact_decimal("0.016");
  p.width = lab::grid_width;
  p.height = lab::grid_height;
  p.formats.fill(true);
  return p;
}

// run_study asks this before it calls apply_study_option, so a new option has to be named in both.
bool is_study_option(const std::string& name) {
  return name == "--corner" || name == "--center" || name == "--pitch" || name == "--grid" || name == "--rounds" ||
         name == "--formats" || name == "--max-bits";
}

std::string apply_study_option(study_parameters& p, const std::string& name, const std::string& value) {
  if (name == "--corner" || name == "--center") {
    // Both forms write the same two fields, so a second place is refused, while the other options
    // may be repeated and the last one holds.
    if (!p.corner_text.empty() || !p.center_text.empty())
      return "give the grid's place once: --corner X,Y or --center X,Y";
    if (!parse_pair(value, p.corner_re, p.corner_im))
      return quoted(name, value) + " is not two exact decimal numbers X,Y (such as -0.75,0.1)";
    p.center_form = name == "--center";
    (p.center_form ? p.center_text : p.corner_text) = value;
    return "";
  }
  if (name == "--pitch") {
    auto pitch = parse_exact_decimal(value);
    if (!pitch || pitch->digits <= 0)
      return quoted(name, value) + " is not an exact decimal number greater than 0 (such as 0.016 or 1e-14)";
    p.pitch = *pitch;
    p.pitch_text = value;
    return "";
  }
  if (name == "--grid") {
    const std::size_t x = value.find('x');
    long long w = x == std::string::npos ? -1 : whole_number(value.substr(0, x), 1, largest_grid_points);
    long long h = x == std::string::npos ? -1 : whole_number(value.substr(x + 1), 1, largest_grid_points);
    // Each side is at most 10^8, so w * h is at most 10^16 and fits. 20000x5000 is exactly 10^8
    // and passes; 20000x5001 gives 100020000 and is refused.
    if (w < 0 || h < 0 || w * h > largest_grid_points)
      return quoted(name, value) + " is not WxH with W and H from 1 and W·H at most 100000000";
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.grid_text = value;
    return "";
  }
  if (name == "--rounds") {
    long long n = whole_number(value, 1, largest_rounds);
    if (n < 0) return quoted(name, value) + " is not a whole number from 1 to 1000000";
    p.rounds = static_cast<int>(n);
    p.rounds_text = value;
    return "";
  }
  if (name == "--max-bits") {
    long long n = whole_number(value, smallest_precision_cap, largest_precision_cap);
    if (n < 0) return quoted(name, value) + " is not a whole number of bits from 64 to 1048576";
    p.precision_cap = static_cast<long>(n);
    p.precision_cap_text = value;
    return "";
  }
  if (name == "--formats") {
    std::array<bool, format_count> chosen{};
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = value.find(',', from);
      const std::string one = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      int found = -1;
      for (int f = 0; f < format_count; ++f)
        if (one == format_names[f]) found = f;
      // An empty item matches no name, so "", "float," and "float,,double" are refused and an
      // accepted list names at least one format.
      if (found < 0 || chosen[found])
        return quoted(name, value) +
               " is not a list of distinct formats from float,double,long_double,float128,pellinor_double";
      chosen[found] = true;
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    p.formats = chosen;
    p.formats_text = value;
    return "";
  }
  return "unknown option " + name;
}

std::string finish_study_parameters(study_parameters& p) {
  // Waits until pitch and grid are final, as they may follow --center. With centre 0,0, pitch
  // 0.016 and a 500x250 grid the corner is 0 - 250·0.016 = -4 and 0 + 125·0.016 = 2. Clearing
  // center_form keeps a second call from shifting it again.
  if (p.center_form) {
    p.corner_re = subtract_multiple(p.corner_re, p.width / 2, p.pitch);
    p.corner_im = add_multiple(p.corner_im, p.height / 2, p.pitch);
    p.center_form = false;
  }
  return "";
}

// Leaves out the texts as typed, so a default and the same value given by hand hash alike.
std::string canonical_text(const study_parameters& p) {
  std::string out;
  out += "corner=" + decimal_text(p.corner_re) + "," + decimal_text(p.corner_im) + "\n";
  out += "pitch=" + decimal_text(p.pitch) + "\n";
  out += "grid=" + std::to_string(p.width) + "x" + std::to_string(p.height) + "\n";
  out += "rounds=" + std::to_string(p.rounds) + "\n";
  out += "formats=" + formats_list(p) + "\n";
  out += "max_bits=" + std::to_string(p.precision_cap) + "\n";
  return out;
}

std::string parameters_hash(const study_parameters& p) {
  std::uint64_t h = 14695981039346656037ull;
  // The bytes are unsigned so that none is sign-extended into the high bits; the product wraps
  // modulo 2^64, as the hash requires.
  for (unsigned char ch : canonical_text(p)) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return text;
}

// Gives the place as --corner even when the user chose --center.
std::string canonical_command(const study_parameters& p) {
  return "pellinor-study --corner " + decimal_text(p.corner_re) + "," + decimal_text(p.corner_im) + " --pitch " +
         decimal_text(p.pitch) + " --grid " + std::to_string(p.width) + "x" + std::to_string(p.height) +
         " --rounds " + std::to_string(p.rounds) + " --formats " + formats_list(p) + " --max-bits " +
         std::to_string(p.precision_cap);
}
