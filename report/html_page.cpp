#include "html_page.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "palette.h"
#include "report_stats.h"
#include "summary_facts.h"

namespace {

// Wrong points listed on the page; wrong.csv has them all.
constexpr std::size_t wrong_rows_shown = 300;

const char* const page_style = R"(body{font-family:sans-serif;margin:2em;max-width:1100px;color:#222}
h1{margin-bottom:0.2em} h2{border-bottom:1px solid #ccc;padding-bottom:0.2em;margin-top:1.6em}
table{border-collapse:collapse} td,th{border:1px solid #ccc;padding:2px 8px;text-align:left}
img.map{image-rendering:pixelated;width:1000px;height:500px;border:1px solid #888}
img.small{image-rendering:pixelated;width:250px;height:125px;border:1px solid #888}
figure{display:inline-block;margin:4px} figcaption{font-size:0.85em;text-align:center}
.legend span.sw{display:inline-block;width:1.2em;height:1.2em;border:1px solid #555;vertical-align:middle;margin:0 3px 0 10px}
.partial{background:#fdd;border:2px solid #c00;padding:0.6em;font-weight:bold}
.note{font-family:monospace;font-size:0.9em}
)";

// The whole content of a small file (a picture of the report).
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An <img> of folder/name with the picture inside the page as a data URI.
std::string image(const std::string& folder, const std::string& name, const char* cls, const std::string& alt) {
  return "<img class=\"" + std::string(cls) + "\" alt=\"" + html_escape(alt) + "\" src=\"data:image/png;base64," +
         base64(read_bytes(folder + "/" + name)) + "\">";
}

// A colour sample with its label, for a legend.
std::string swatch(rgb c, const std::string& label) {
  return "<span class=\"sw\" style=\"background:" + css_colour(c) + "\"></span>" + html_escape(label);
}

// The summary table and the lines that report errors or inconsistencies.
std::string summary_section(const report_input& in) {
  std::string s = "<h2>Summary</h2>\n<table>\n";
  for (const summary_fact& f : summary_facts(in)) {
    s += "<tr><th>" + html_escape(f.label) + "</th><td>" + html_escape(f.value) + "</td></tr>\n";
  }
  s += "</table>\n";
  long total = in.log.notes_total + in.out.notes_total;
  if (total == 0) return s + "<p>No line of the files reports an error or an inconsistency.</p>\n";
  s += "<p>Lines that report an error or an inconsistency (" + std::to_string(total) + "):</p>\n<ul>\n";
  for (const auto* notes : {&in.log.notes, &in.out.notes}) {
    for (const source_note& n : *notes) {
      s += "<li class=\"note\">" + html_escape(n.file + ":" + std::to_string(n.line) + ": " + n.text) + "</li>\n";
    }
  }
  long shown = static_cast<long>(in.log.notes.size() + in.out.notes.size());
  if (shown < total) s += "<li>and " + std::to_string(total - shown) + " more</li>\n";
  return s + "</ul>\n";
}

// The escape map with the legend of the round colours.
std::string escape_section(const std::string& folder) {
  std::string s = "<h2>Escape map</h2>\n<p>The 500 &times; 250 grid, one pixel per point (column i to the right, row j down), "
                  "coloured by the round in which the exact |z|&sup2; first exceeds 4, in the viewer's colours.</p>\n";
  s += image(folder, "escape_map.png", "map", "escape map") + "\n<p class=\"legend\">";
  for (int r = 0; r < rounds_per_point; ++r) s += swatch(round_colour(r), "round " + std::to_string(r));
  s += swatch(never_escapes_colour, "never") + swatch(not_computed_colour, "not computed") + "</p>\n";
  return s;
}

// The colour scale of the precision maps.
std::string agreement_legend() {
  std::string s = "<p class=\"legend\">";
  for (int d = 0; d <= top_digit_class; ++d) {
    s += swatch(agreement_colour(d), d == top_digit_class ? std::to_string(d) + "+" : std::to_string(d));
  }
  s += swatch(exact_colour, "exact") + swatch(round_not_logged_colour, "escaped before the round") +
       swatch(not_computed_colour, "not computed") + "</p>\n";
  return s;
}

// The precision map at the last round, the maps of rounds 0 to 9 and the chart.
std::string precision_section(const std::string& folder, bool charts) {
  std::string s = "<h2>Precision map</h2>\n<p>For each point, the number of significant decimal digits on which "
                  "machine double's z&sup2; agrees with the exact reference value (the reference's fraction in "
                  "log.txt, compared exactly), at the point's last round.</p>\n";
  s += image(folder, "precision_map.png", "map", "precision map") + "\n" + agreement_legend();
  s += "<p>Rounds 0 to 9:</p>\n<div>";
  for (int r = 0; r < rounds_per_point; ++r) {
    std::string name = "precision_round_" + std::to_string(r) + ".png";
    s += "<figure>" + image(folder, name, "small", "round " + std::to_string(r)) + "<figcaption>round " +
         std::to_string(r) + "</figcaption></figure>";
  }
  s += "</div>\n";
  if (charts) s += "<p>" + image(folder, "agreement.png", "chart", "agreement by round") + "</p>\n";
  return s;
}

// The points where double escapes in another round: map and table, or "none".
std::string wrong_section(const std::string& folder, const report_input& in) {
  std::vector<point_record> wrong = wrong_points(in.log.points);
  std::string s = "<h2>Where double is wrong</h2>\n";
  if (wrong.empty()) {
    return s + "<p>None: at every computed point machine double escapes in the same round as the exact "
               "value (or never, as it does).</p>\n";
  }
  s += "<p>" + std::to_string(wrong.size()) + " points where machine double escapes in another round than the "
       "exact value, ringed in magenta on the faded escape map (round 10 means never).</p>\n";
  s += image(folder, "wrong_map.png", "map", "points where double is wrong") + "\n";
  s += "<table><tr><th>i</th><th>j</th><th>x</th><th>y</th><th>exact round</th><th>double round</th>"
       "<th>log.txt line</th></tr>\n";
  for (std::size_t n = 0; n < wrong.size() && n < wrong_rows_shown; ++n) {
    const point_record& p = wrong[n];
    s += "<tr><td>" + std::to_string(p.i) + "</td><td>" + std::to_string(p.j) + "</td><td>" + point_x(p.i) +
         "</td><td>" + point_y(p.j) + "</td><td>" + std::to_string(p.escape_round) + "</td><td>" +
         std::to_string(p.machine_escape_round) + "</td><td>" + std::to_string(p.line) + "</td></tr>\n";
  }
  s += "</table>\n";
  if (wrong.size() > wrong_rows_shown) s += "<p>All of them are in wrong.csv.</p>\n";
  return s;
}

// The growth chart and a table of the longest values per round.
std::string growth_section(const std::string& folder, const report_input& in, bool charts) {
  std::string s = "<h2>Growth</h2>\n<p>Per round, the mean and the largest digit-string lengths of the exact "
                  "parts and of their approx cuts, for both decimal types (logarithmic axis): the exact values "
                  "double in length every round, the cuts stay short.</p>\n";
  if (charts) s += "<p>" + image(folder, "growth.png", "chart", "growth of the digit lengths") + "</p>\n";
  s += "<table><tr><th>round</th><th>points</th><th>II z&sup2; mean</th><th>II z&sup2; largest</th>"
       "<th>II approx z&sup2; largest</th><th>I z&sup2; largest</th><th>I approx z&sup2; largest</th></tr>\n";
  for (int r = 0; r < rounds_per_point; ++r) {
    const round_length_stats& st = in.log.lengths[r];
    if (st.points == 0) continue;
    char mean[32];
    std::snprintf(mean, sizeof mean, "%.1f", static_cast<double>(st.sum[8]) / static_cast<double>(st.points));
    s += "<tr><td>" + std::to_string(r) + "</td><td>" + std::to_string(st.points) + "</td><td>" + mean +
         "</td><td>" + std::to_string(st.max[8]) + "</td><td>" + std::to_string(st.max[11]) + "</td><td>" +
         std::to_string(st.max[2]) + "</td><td>" + std::to_string(st.max[5]) + "</td></tr>\n";
  }
  return s + "</table>\n";
}

// What log_zero.txt holds and where its lines come from.
std::string zero_section(const report_input& in) {
  std::string s = "<h2>Zero tests</h2>\n";
  if (!in.zero.present) return s + "<p>No log_zero.txt in the run folder.</p>\n";
  zero_origin z = zero_test_origin(in);
  s += "<p>log_zero.txt holds " + std::to_string(in.zero.lines) + " lines (\"all zeros?? ...\"), one for every zero "
       "that the my_floatII zero test found; " + std::to_string(in.zero.all_zero_lines) + " of them are digit "
       "strings of zeros only, the longest " + std::to_string(in.zero.longest_zero) + " digits.</p>\n";
  s += "<table><tr><th>where from</th><th>lines</th></tr>\n";
  s += "<tr><td>the equality inside each reference check (6 a round)</td><td>" + std::to_string(z.reference_checks) + "</td></tr>\n";
  s += "<tr><td>the my_floatII equality inside each comparison of the two types (3 a round)</td><td>" +
       std::to_string(z.type_comparisons) + "</td></tr>\n";
  s += "<tr><td>other zero tests (ties of a comparison), or the lines of another run</td><td>" +
       std::to_string(z.other) + "</td></tr>\n</table>\n";
  s += "<p>The lines carry no point of their own, so the split is counted from log.txt: its reference checks and "
       "its rounds.</p>\n";
  return s;
}

// Links to the report's files that were written.
std::string files_section(const std::string& folder) {
  const char* files[] = {"points.csv", "wrong.csv", "survivors.csv", "agreement.csv", "growth.csv",
                         "zero_tests.csv", "summary.csv", "escape_map.png", "precision_map.png",
                         "wrong_map.png", "survivors.png", "agreement.png", "growth.png", "charts.gp"};
  std::string s = "<h2>Files</h2>\n<p>";
  for (const char* f : files) {
    std::error_code ec;
    if (std::filesystem::exists(folder + "/" + f, ec)) s += "<a href=\"" + std::string(f) + "\">" + f + "</a> ";
  }
  return s + "</p>\n";
}

}  // namespace

std::string base64(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t n = 0;
  for (; n + 2 < bytes.size(); n += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[n]) << 16) | (static_cast<unsigned char>(bytes[n + 1]) << 8) |
                 static_cast<unsigned char>(bytes[n + 2]);
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (n < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[n]) << 16;
    if (n + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[n + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += n + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string html_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool write_html_page(const std::string& folder, const report_input& in, bool charts, std::string& error) {
  std::string title = in.log.cut_off ? "Pellinor run report (partial)" : "Pellinor run report";
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
                     "</title>\n<style>" + page_style + "</style></head><body>\n<h1>" + title + "</h1>\n";
  page += "<p>" + html_escape(in.run_folder) + "</p>\n";
  if (in.log.cut_off) {
    page += "<p class=\"partial\">Partial report: log.txt ends inside point " + html_escape(in.log.cut_off_point) +
            " (line " + std::to_string(in.log.cut_off_line) + "). Only the complete points are shown.</p>\n";
  }
  page += summary_section(in) + escape_section(folder) + precision_section(folder, charts) +
          wrong_section(folder, in) + growth_section(folder, in, charts) + zero_section(in);
  if (charts) page += "<h2>Survivors</h2>\n<p>" + image(folder, "survivors.png", "chart", "survivors") + "</p>\n";
  page += files_section(folder) + "</body></html>\n";
  std::string path = folder + "/index.html";
  std::FILE* f = std::fopen(path.c_str(), "w");
  bool ok = f && std::fwrite(page.data(), 1, page.size(), f) == page.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) error = path + ": cannot be written";
  return ok;
}
