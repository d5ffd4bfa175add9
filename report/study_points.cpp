/*
 * Reads a study folder into a study_view. study.json gives the grid and the parameters, from which
 * the size of the maps follows; points.csv then gives one row a point, and each row updates the
 * counts and one pixel of each map. Maps of rounds are first kept as numbers and coloured after
 * the last row, because their scale depends on the lowest and highest rounds found. A file that
 * does not have the expected form stops the reading with an error naming it, and for a bad row its
 * line.
 */
#include "study_points.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "csv_fields.h"

namespace {

// The value of `"key": ...` in study.json's text: a string's contents, or the
// literal (number, true, false, null) as written. Empty when the key is absent.
std::string json_value(const std::string& text, const std::string& key) {
  // A text search, not a JSON parser: it takes the first place where the key is followed by a
  // colon and one space, at whatever depth. A string ends at the next quote, even an escaped one.
  const std::string marker = "\"" + key + "\": ";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  std::size_t from = at + marker.size();
  if (text[from] == '"') {
    const std::size_t end = text.find('"', from + 1);
    return end == std::string::npos ? "" : text.substr(from + 1, end - from - 1);
  }
  std::size_t end = from;
  while (end < text.size() && text[end] != ',' && text[end] != '\n' && text[end] != '}') ++end;
  return text.substr(from, end - from);
}

// A round field: its number, -1 for never, -2 for undecided, -3 for anything else.
int round_field(const std::string& s) {
  if (s == "never") return -1;
  if (s == "undecided") return -2;
  // At most 9 digits, so that the value fits an int: the largest is 999999999.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return -3;
  return std::atoi(s.c_str());
}

// Takes digits alone, so a sign, a space or an empty text fails, and out is then left as it was.
bool whole_number(const std::string& s, int& out) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::atoi(s.c_str());
  return true;
}

// A negative into means none yet, and a negative round (never, undecided) is passed over. From -1,
// the rounds 12, 7 and 9 give 12, 7 and 7.
void earliest(int& into, int round) {
  if (round >= 0 && (into < 0 || round < into)) into = round;
}

// The order is that of the columns in points.csv. read_study checks the header against it and then
// reads by offset: 1 is _wrong, 3 _below_3, 5 _closest, 6 _own_c_escape.
constexpr const char* per_format_columns[] = {"_escape", "_wrong", "_below_1", "_below_3",
                                              "_below_6", "_closest", "_own_c_escape"};

// Whether path is a regular file (a FIFO or a device is never opened, so never waited on).
bool regular_file(const std::string& path, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": not a readable regular file";
    return false;
  }
  return true;
}

bool read_small_file(const std::string& path, std::size_t limit, std::string& text, std::string& error) {
  if (!regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  if (!in || text.size() > limit) {
    error = path + ": cannot be read, or larger than a study.json";
    return false;
  }
  return true;
}

}  // namespace

// k must lie in first..last. With first 0 and last 99, round 9 gives log 10 / log 100 = 0.5, the
// green where both halves meet, about (50, 190, 90). When last is not above first, t is 0, which
// avoids dividing by log 1.
rgb study_round_colour(int k, int first, int last) {
  // From deep blue (the first round) through green to yellow (the last), by log(k + 1).
  const double t = last > first ? std::log((k + 1.0) / (first + 1.0)) / std::log((last + 1.0) / (first + 1.0)) : 0;
  const double r = t < 0.5 ? 30 + t * 2 * 20 : 50 + (t - 0.5) * 2 * 203;
  const double g = t < 0.5 ? 40 + t * 2 * 150 : 190 + (t - 0.5) * 2 * 40;
  const double b = t < 0.5 ? 150 - t * 2 * 60 : 90 - (t - 0.5) * 2 * 70;
  return rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// Expects a fresh view, since counts are added to and formats appended. On failure the view may be
// partly filled and is not to be used.
bool read_study(const std::string& folder, study_view& v, std::string& error) {
  std::string json;
  if (!read_small_file(folder + "/study.json", 1 << 20, json, error)) return false;
  if (json_value(json, "program") != "pellinor-study") {
    error = folder + "/study.json: not written by pellinor-study";
    return false;
  }
  // The parameters as used (study.json also keeps them as given).
  const std::size_t used_at = json.find("\"used\": {");
  // Cutting the text here makes json_value find these values before any of the same key further
  // up. Without the marker the text is empty, and the grid check below fails.
  const std::string used = used_at == std::string::npos ? "" : json.substr(used_at);
  v.pitch = json_value(used, "pitch");
  v.center_re = json_value(used, "center_re");
  v.center_im = json_value(used, "center_im");
  v.corner_re = json_value(used, "corner_re");
  v.corner_im = json_value(used, "corner_im");
  v.complete = json_value(json, "complete") == "true";
  const std::string stopped = json_value(json, "stopped");
  v.stopped = stopped == "null" ? "" : stopped;
  if (!whole_number(json_value(used, "width"), v.width) || !whole_number(json_value(used, "height"), v.height) ||
      !whole_number(json_value(used, "rounds"), v.rounds) || v.width < 1 || v.height < 1 || v.pitch.empty()) {
    error = folder + "/study.json: the grid or the rounds are missing";
    return false;
  }
  // The smallest block of points a map pixel that keeps both sides within the limit, rounding up
  // so that a partial block gets a pixel: 2500 points in blocks of 3 need 834 pixels.
  v.block = 1;
  while ((v.width + v.block - 1) / v.block > study_map_limit || (v.height + v.block - 1) / v.block > study_map_limit)
    ++v.block;
  v.map_width = (v.width + v.block - 1) / v.block;
  v.map_height = (v.height + v.block - 1) / v.block;
  const rgb not_computed{128, 128, 128};
  v.truth_map = rgb_image(v.map_width, v.map_height, not_computed);
  const std::size_t pixels = static_cast<std::size_t>(v.map_width) * v.map_height;
  // -4 marks a pixel no row has reached, apart from the -1 to -3 of round_field. An unfinished
  // study leaves such pixels grey.
  v.truth_rounds.assign(pixels, -4);

  if (!regular_file(folder + "/points.csv", error)) return false;
  std::ifstream in(folder + "/points.csv", std::ios::binary);
  if (!in) {
    error = folder + "/points.csv: cannot be read";
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || line.rfind("i,j,re,im,escape,bits", 0) != 0) {
    error = folder + "/points.csv:1: not the header pellinor-study writes";
    return false;
  }
  const std::vector<std::string> header = lab::csv_fields(line);
  if ((header.size() - 6) % 7 != 0) {
    error = folder + "/points.csv:1: not the header pellinor-study writes";
    return false;
  }
  for (std::size_t at = 6; at < header.size(); at += 7) {
    study_format_view f;
    // Drops the 7 characters of "_escape": "double_escape" gives "double". A column with another
    // ending fails the comparison below.
    f.name = header[at].substr(0, header[at].size() - 7);
    for (int c = 0; c < 7; ++c) {
      if (header[at + c] != f.name + per_format_columns[c]) {
        error = folder + "/points.csv:1: column " + header[at + c] + " is not one pellinor-study writes";
        return false;
      }
    }
    f.wrong_map = rgb_image(v.map_width, v.map_height, not_computed);
    f.below_3_map = rgb_image(v.map_width, v.map_height, not_computed);
    f.share_map = rgb_image(v.map_width, v.map_height, not_computed);
    f.below_3_rounds.assign(pixels, -4);
    v.formats.push_back(std::move(f));
  }
  long long line_number = 1;
  while (std::getline(in, line)) {
    ++line_number;
    const std::vector<std::string> fields = lab::csv_fields(line);
    int i = 0, j = 0;
    // The field count is checked before any field is read; a row of another length becomes -3 and
    // is refused below before its fields are touched.
    const int truth = fields.size() == header.size() ? round_field(fields[4]) : -3;
    if (truth == -3 || !whole_number(fields[0], i) || !whole_number(fields[1], j) || i >= v.width || j >= v.height) {
      error = folder + "/points.csv:" + std::to_string(line_number) + ": not a row pellinor-study writes";
      return false;
    }
    ++v.points;
    if (truth >= 0) ++v.escaped;
    else if (truth == -1) ++v.never;
    else ++v.undecided;
    // With blocks above 1 several rows share a pixel, and the last one stays visible, while the
    // counts take in every row. In blocks of 3, point (7, 4) falls on pixel (2, 1).
    const int x = i / v.block, y = j / v.block;
    const std::size_t pixel = static_cast<std::size_t>(y) * v.map_width + x;
    v.truth_rounds[pixel] = truth;
    if (truth >= 0) {
      earliest(v.first_escape, truth);
      if (truth > v.last_escape) v.last_escape = truth;
    }
    for (std::size_t n = 0; n < v.formats.size(); ++n) {
      study_format_view& f = v.formats[n];
      const std::size_t at = 6 + 7 * n;
      const int escape = round_field(fields[at]), below_3 = round_field(fields[at + 3]),
                own_c = round_field(fields[at + 6]);
      const std::string& wrong = fields[at + 1];
      rgb colour = study_right_colour, share = study_right_colour;
      if (wrong == "early" || wrong == "late") {
        // The round where format and truth part: with the truth at 40, an escape at 35 is wrong
        // from 35 on, one at 44 from 40 on.
        const int round = wrong == "early" ? escape : truth;
        earliest(f.first_wrong, round);
        // Equal also when both are never (-1).
        const bool by_c = own_c == escape;
        (by_c ? f.c_share : f.arithmetic_share)++;
        share = by_c ? study_c_colour : study_arithmetic_colour;
        if (wrong == "early") {
          ++f.early;
          colour = study_early_colour;
        } else {
          ++f.late;
          colour = escape == -1 ? study_never_colour : study_late_colour;
          if (escape == -1) ++f.never;
        }
      } else if (wrong == "undecided") {
        ++f.undecided;
        colour = share = study_undecided_colour;
      } else if (wrong != "0") {
        error = folder + "/points.csv:" + std::to_string(line_number) + ": " + wrong + " is not a wrong decision";
        return false;
      }
      if (below_3 >= 0) {
        ++f.below_3;
        earliest(f.first_below_3, below_3);
      }
      const std::string& closest = fields[at + 5];
      // These texts have to be excluded by hand: atof turns "exact" or a leading ">" into 0, which
      // would count as below 1.
      if (!closest.empty() && closest[0] != '>' && closest != "exact" && closest != "undecided" &&
          std::atof(closest.c_str()) < 1)
        ++f.closest_below_1;
      f.wrong_map.at(x, y) = colour;
      f.share_map.at(x, y) = share;
      f.below_3_rounds[pixel] = below_3;
    }
  }
  // The maps of rounds, coloured over the rounds that occur.
  auto paint = [&](const std::vector<int>& rounds, rgb_image& map, int first, int last, rgb never) {
    for (int y = 0; y < v.map_height; ++y) {
      for (int x = 0; x < v.map_width; ++x) {
        const int r = rounds[static_cast<std::size_t>(y) * v.map_width + x];
        if (r == -4) continue;
        map.at(x, y) = r >= 0 ? study_round_colour(r, first, last) : r == -1 ? never : study_undecided_colour;
      }
    }
  };
  paint(v.truth_rounds, v.truth_map, v.first_escape, v.last_escape, rgb{0, 0, 0});
  for (study_format_view& f : v.formats) {
    // Starting from the first round keeps last from falling below it. The maximum is taken over
    // the map's pixels, not over all rows.
    int last = f.first_below_3;
    for (int r : f.below_3_rounds) last = r > last ? r : last;
    paint(f.below_3_rounds, f.below_3_map, f.first_below_3, last, study_never_below_colour);
    f.last_below_3 = last;
  }
  return true;
}
