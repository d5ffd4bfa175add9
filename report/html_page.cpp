/*
 * Builds the report's index.html as one string and writes it in a single call at the end. The
 * section functions return pieces of HTML made from the const report_input, the report folder or
 * both; pictures are read from the folder and placed in the page as base64 data URIs. So the maps,
 * charts and points.csv have to be on disk before write_html_page runs; a picture that cannot be
 * read gives an empty data URI rather than an error. Free text such as paths, notes and headlines
 * goes through html_escape, while fixed texts carry their own entities and are added as they are.
 */
#include "html_page.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <algorithm>
#include <cmath>
#include <vector>

#include "error_maps.h"
#include "map_extremes.h"
#include "map_figure.h"
#include "output_file.h"
#include "maps.h"
#include "page_maps.h"
#include "palette.h"
#include "precision_analysis.h"
#include "report_stats.h"
#include "scratch_folder.h"
#include "summary_facts.h"

namespace {

// Wrong points listed on the page; wrong.csv has them all.
constexpr std::size_t wrong_rows_shown = 300;

// The number of the last round, as the page writes it.
std::string last_round_text() { return std::to_string(lab::rounds_per_point - 1); }

// A count as prose writes it: in words up to twelve, in digits beyond.
std::string count_text(int n) {
  static const char* const words[] = {"no",    "one",  "two", "three",  "four",   "five",  "six",
                                      "seven", "eight", "nine", "ten", "eleven", "twelve"};
  // The range test guards the index into the thirteen words: 0 gives no, 12 gives twelve, 13 and
  // -1 give their digits.
  return n >= 0 && n <= 12 ? words[n] : std::to_string(n);
}

// Goes into the page's style element unescaped. The class names are shared with the sections
// below, which write answer, answer2, partial, region, note and numbers by hand, so a class
// renamed here has to be renamed there too.
const char* const page_style = R"(body{font-family:sans-serif;margin:2em;max-width:1200px;color:#222}
h1{margin-bottom:0.2em} h2{border-bottom:1px solid #ccc;padding-bottom:0.2em;margin-top:1.6em}
table{border-collapse:collapse} td,th{border:1px solid #ccc;padding:2px 8px;text-align:left}
div.plot{position:relative;display:inline-block}
div.plot div.clip{position:absolute;overflow:hidden}
div.plot img.gridmap{position:absolute;image-rendering:pixelated}
div.plot svg.axes{position:absolute;left:0;top:0}
div.maps{display:flex;flex-wrap:wrap;gap:10px;align-items:flex-start}
svg text.mark{font-weight:bold;paint-order:stroke;stroke:#fff;stroke-width:3px}
p.marks{font-size:0.85em}
div.hover{position:fixed;z-index:10;background:#fff;border:1px solid #777;padding:3px 6px;font-size:0.8em;
 pointer-events:none;box-shadow:2px 2px 6px rgba(0,0,0,0.3);max-height:90vh;overflow:hidden}
div.hover td,div.hover th{border:none;padding:0 6px 0 0} div.hover tr.point,div.hover tr.c,div.hover tr.escape{font-weight:bold}
p.answer{font-size:1.15em;background:#eef5ff;border-left:5px solid #2166ac;padding:0.6em}
p.answer2{background:#f4f4f4;border-left:5px solid #888;padding:0.4em 0.6em}
p.region{font-size:0.85em;color:#444;margin-top:0}
table.numbers td{white-space:nowrap}
figure{display:inline-block;margin:4px} figcaption{font-size:0.85em;text-align:center}
.legend span.sw{display:inline-block;width:1.2em;height:1.2em;border:1px solid #555;vertical-align:middle;margin:0 3px 0 10px}
.partial{background:#fdd;border:2px solid #c00;padding:0.6em;font-weight:bold}
.note{font-family:monospace;font-size:0.9em}
)";

// Appends the whole content of a file of the report (a picture, the point
// table) to `out`, read in one piece at its size: the point table is megabytes,
// and goes straight into the page. Nothing when the file cannot be read.
void append_bytes(std::string& out, const std::string& path) {
  // Opening at the end lets tellg give the size; seekg goes back to the start before the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return;
  const std::size_t at = out.size();
  // The string is grown first and the file read straight into the new space, without a second
  // buffer. A tellg of -1 counts as size 0, since cast to an unsigned size it would ask for a huge
  // string.
  out.resize(at + static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(out.data() + at, static_cast<std::streamsize>(out.size() - at));
  // Cuts the string back to the bytes that really arrived, so a short read leaves no run of zero
  // bytes in the page: 1000 asked for and 900 read drops the last 100.
  out.resize(at + static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
}

// The whole content of a file of the report.
std::string read_bytes(const std::string& path) {
  std::string bytes;
  append_bytes(bytes, path);
  return bytes;
}

// Appends the point table behind the page's hover, when the report wrote one.
void append_point_table(std::string& page, const std::string& folder) {
  const std::string path = folder + "/points.csv";
  std::error_code ec;
  // With the error_code, file_size does not throw when points.csv is missing; a missing or empty
  // file leaves the page without the table and without its opening and closing.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return;
  const std::string opening = point_table_opening(), closing = point_table_closing();
  // Reserving once keeps the megabytes from being copied again as the string grows. The 32 spare
  // bytes cover the closing body and html tags, 15 characters with their newline, which
  // write_html_page adds next.
  page.reserve(page.size() + opening.size() + size + closing.size() + 32);
  page += opening;
  append_bytes(page, path);
  page += closing;
}

// An <img> of folder/name with the picture inside the page as a data URI.
std::string image(const std::string& folder, const std::string& name, const char* cls, const std::string& alt) {
  // Only `alt` is escaped; `cls` must be a plain class name. The bytes travel inside the tag, so
  // the picture still shows when the page is copied without its folder.
  return "<img class=\"" + std::string(cls) + "\" alt=\"" + html_escape(alt) + "\" src=\"data:image/png;base64," +
         base64(read_bytes(folder + "/" + name)) + "\">";
}

// The summary table and the lines that report errors or inconsistencies.
std::string summary_section(const report_input& in) {
  std::string s = "<h2>Summary</h2>\n<table>\n";
  for (const summary_fact& f : summary_facts(in)) {
    s += "<tr><th>" + html_escape(f.label) + "</th><td>" + html_escape(f.value) + "</td></tr>\n";
  }
  s += "</table>\n";
  // notes_total may be larger than the number of notes held in the vectors. The total chooses
  // between sentence and list, and the last list item makes up the difference: with 250 counted
  // and 200 held it says 50 more.
  long total = in.log.notes_total + in.out.notes_total;
  if (total == 0) return s + "<p>No line of the files reports an error or an inconsistency.</p>\n";
  s += "<p>Lines that report an error or an inconsistency (" + std::to_string(total) + "):</p>\n<ul>\n";
  for (const auto* notes : {&in.log.notes, &in.out.notes}) {
    for (const source_note& n : *notes) {
      // The whole line, file name included, is escaped in one go, since text taken from the run's
      // files may hold characters that HTML reads as markup.
      s += "<li class=\"note\">" + html_escape(n.file + ":" + std::to_string(n.line) + ": " + n.text) + "</li>\n";
    }
  }
  long shown = static_cast<long>(in.log.notes.size() + in.out.notes.size());
  if (shown < total) s += "<li>and " + std::to_string(total - shown) + " more</li>\n";
  return s + "</ul>\n";
}

// A map file as the whole grid beside its disk |c| <= 2 (at `disk_scale`
// screen pixels a point), each in its Re/Im frame with `marks`.
std::string map_of(const std::string& folder, const std::string& name, const std::string& alt, double disk_scale,
                   const std::vector<marked_point>& marks = {}) {
  // The first argument is the file name without its extension, escape_map for escape_map.png; a
  // name without a dot is passed whole, as substr takes npos as the full length.
  return map_pair(name.substr(0, name.rfind('.')), "data:image/png;base64," + base64(read_bytes(folder + "/" + name)),
                  alt, disk_scale, marks);
}

// The region under a map.
std::string region_line() { return "<p class=\"region\">" + html_escape(grid_region_text()) + "</p>\n"; }

// Table cell helpers.
std::string td(const std::string& text) { return "<td>" + text + "</td>"; }
// Takes int arguments as well, by conversion to long. A double would convert too and lose its
// fraction, so it has to be turned into text first, as num3 does.
std::string td(long v) { return td(std::to_string(v)); }
std::string th(const std::string& text) { return "<th>" + text + "</th>"; }

// A number for the page: three significant digits, "inf" for infinity.
std::string num3(double v) {
  // Infinity of either sign becomes the words never (exact): a margin over an error of 0 is
  // infinite. Other values keep three significant digits: 1234567 gives 1.23e+06, 0.00012345 gives
  // 0.000123.
  if (std::isinf(v)) return "never (exact)";
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

// The cells i, j, x, y of a point.
std::string point_cells(int i, int j) { return td(i) + td(j) + td(point_x(i)) + td(point_y(j)); }

// The answer of the run in two sentences, at the top of the page.
std::string answer_section(const report_input& in) {
  // The headlines are treated as plain text and escaped as a whole; markup in them would show as
  // written.
  return "<p id=\"answer\" class=\"answer\">" + html_escape(headline(in.findings)) + "</p>\n<p class=\"answer2\">" +
         html_escape(formats_headline(in.findings)) + "</p>\n";
}

// The closest calls of double: what the ratio means, its map, the ten closest
// and the distribution per format.
std::string closest_call_section(const std::string& folder, const report_input& in, bool charts) {
  const lab_findings& f = in.findings;
  // A fixed text with its own entities, which bypasses html_escape: escaping it would turn each
  // ampersand into visible text.
  std::string s = "<h2 id=\"closest\">The closest call</h2>\n<p>Each round ends with the escape test |z|&sup2; &gt; 4. "
                  "For each point and round, the exact margin |z|&sup2; &minus; 4 (from the reference fraction) "
                  "is set against the format's error in |z|&sup2; (its value less the exact one). The ratio "
                  "margin / error says by how much the error would have to grow to put the test on the wrong "
                  "side: below 1 the format can decide the escape wrongly; a ratio of 10<sup>k</sup> leaves k "
                  "digits of safety.</p>\n";
  s += "<p>The map shows each point's smallest ratio for machine double over the rounds it was computed, on a "
       "logarithmic scale over the decades the ratios span; the ten closest calls are ringed and numbered.</p>\n";
  // One vector feeds both the rings on the map and the list below it, which keeps the two in step.
  const std::vector<marked_point>& marks = in.marks.closest;
  // The legend's scale is worked out here from the points and rounds, apart from the picture; it
  // fits the picture only while the map is drawn with closest_call_scale over the same ratios.
  s += map_of(folder, "closest_call_map.png", "closest calls of double", 2.0, marks) + "\n" + region_line() +
       call_legend(closest_call_scale(closest_call_ratios(in.log.points, in.log.rounds))) +
       marks_list(marks, "the smallest margin / error");
  for (int k : {format_double, format_float, format_long_double, format_binary128}) {
    const format_findings& g = f.formats[k];
    // A format without a kept call gets neither sentence nor table.
    if (g.closest.empty()) continue;
    s += std::string("<p>The ") + std::to_string(g.closest.size()) + " closest calls of " + format_names[k] +
         ":</p>\n<table><tr>" + th("i") + th("j") + th("Re c") + th("Im c") + th("round") +
         th("exact |z|&sup2; &minus; 4") + th(std::string(format_names[k]) + "'s error in |z|&sup2;") +
         th("margin / error") + th("log.txt line") + "</tr>\n";
    for (const escape_call& c : g.closest) {
      // The cells stand in the order of the headings above: place, round, margin, error, ratio,
      // log line. A column added to one has to be added to the other, since nothing ties the two
      // together.
      s += "<tr>" + point_cells(c.at.i, c.at.j) + td(c.at.round) + td(num3(c.margin)) + td(num3(c.error)) +
           td(num3(c.ratio)) + td(c.at.line) + "</tr>\n";
    }
    s += "</table>\n";
  }
  s += "<p>The distribution: escape tests by margin / error, for every format (all rounds of all points; empty "
       "classes left out of the table).</p>\n";
  // `charts` false leaves out just the picture; the table below holds the counts either way.
  if (charts) s += "<p>" + image(folder, "escape_calls.png", "chart", "escape tests by margin over error") + "</p>\n";
  s += "<table><tr>" + th("margin / error");
  for (const char* name : format_names) s += th(name);
  s += "</tr>\n";
  for (int c = 0; c < call_classes; ++c) {
    // A row is dropped only when the class is empty for all the formats: counts of 0, 0, 3, 0 keep
    // it.
    bool empty = true;
    for (int k = 0; k < format_count; ++k) empty = empty && f.formats[k].calls[c] == 0;
    if (empty && c != 0) continue;  // "below 1" is always shown: it is the class that matters
    s += "<tr>" + td(call_class_label(c, true));
    for (int k = 0; k < format_count; ++k) s += td(f.formats[k].calls[c]);
    s += "</tr>\n";
  }
  return s + "</table>\n";
}

// The escape map with the legend of the round colours.
std::string escape_section(const std::string& folder) {
  // The colours stand for rounds, so escape_legend takes no data, unlike the legends of scales
  // fitted to the run.
  std::string s = "<h2>Escape map</h2>\n<p>Each grid point coloured by the round in which the exact |z|&sup2; first "
                  "exceeds 4, in the viewer's colours.</p>\n";
  return s + map_of(folder, "escape_map.png", "escape map", 2.0) + "\n" + region_line() + escape_legend();
}

// A row of a digits distribution: values, exact, fewest, 1st and 10th
// percentile, median.
std::string distribution_cells(const digits_distribution& d) {
  // Shared by the table per round, its closing row and the table of formats, so the six cells have
  // to match the headings of both: count, exact, fewest, 1st and 10th percentile, median.
  return td(d.values) + td(d.exact) + td(agreement_text(d.min)) + td(agreement_text(d.p1)) +
         td(agreement_text(d.p10)) + td(agreement_text(d.median));
}

// The record of the round at `at` (by its log line), nullptr when none.
const round_detail* find_round(const std::vector<round_detail>& rounds, const round_place& at) {
  // The log line alone is the key; i, j and the round are not compared. The search runs through
  // the vector from its start, and split_section makes it at most once per format.
  for (const round_detail& d : rounds) {
    if (d.line == at.line) return &d;
  }
  return nullptr;
}

// "(i, j) round r" of each place, joined by ", ".
std::string places_cell(const std::vector<round_place>& places) {
  // An empty list gives an empty cell. Two places give for example (3, 5) round 2, (7, 1) round 4:
  // the separator goes before every place but the first, which is known by `s` still being empty.
  std::string s;
  for (const round_place& p : places) {
    s += (s.empty() ? "" : ", ") + std::string("(") + std::to_string(p.i) + ", " + std::to_string(p.j) + ") round " +
         std::to_string(p.round);
  }
  return s;
}

// Double's worst points by the relative error of |z|², with their ties.
std::string worst_table(const lab_findings& f) {
  // The count comes from the list itself, so the sentence stays true when the list is shorter than
  // usual.
  std::string s = "<p>The " + std::to_string(f.worst_relative.size()) +
                  " points with the largest relative error of double's |z|&sup2;, each at its worst round, ranked "
                  "by the error itself; points of exactly the same error are named in the row of the first (in walk "
                  "order). ulps: the error in units in the last place of double's |z|&sup2;. The last columns name "
                  "the component (|z|&sup2;, Re z or Im z) with the largest relative error in that round.</p>\n";
  s += "<table id=\"worst\"><tr>" + th("rank") + th("i") + th("j") + th("Re c") + th("Im c") + th("round") +
       th("relative error") + th("error") + th("ulps") + th("digits") + th("largest component") +
       th("its relative error") + th("also at") + th("log.txt line of that round's exact |z|&sup2;") + "</tr>\n";
  // Counts rows, not points: ties share the row of their first point and do not advance the rank,
  // so a row of rank 3 with two ties is followed by rank 4.
  int rank = 0;
  for (const worst_round& w : f.worst_relative) {
    s += "<tr>" + td(++rank) + point_cells(w.at.i, w.at.j) + td(w.at.round) + td(num3(w.rel)) + td(num3(w.error)) +
         td(num3(w.ulps)) + td(agreement_text(w.digits)) + td(html_escape(component_names[w.component])) +
         td(num3(w.component_rel)) + td(places_cell(w.ties)) + td(w.at.line) + "</tr>\n";
  }
  return s + "</table>\n";
}

// The precision maps, the distributions per round, the histogram and the worst
// points.
std::string precision_section(const std::string& folder, const report_input& in, bool charts) {
  const lab_findings& f = in.findings;
  const format_findings& d = f.formats[format_double];
  std::string s = "<h2 id=\"precision\">Precision of machine double</h2>\n<p>Agreement digits: the largest n with "
                  "|double &minus; exact| &le; 10<sup>&minus;n</sup>&middot;|exact|, for double's |z|&sup2; "
                  "against the reference fraction in log.txt, computed exactly with GMP; \"exact\" where double "
                  "equals the fraction.</p>\n";
  s += "<p>Each point's fewest digits over the rounds it lived (the rounds after which |z|&sup2; &le; 4): a point "
       "that escapes in round 0 lived none, and its digits would only show how c is held in a double.</p>\n";
  const std::vector<marked_point>& lived_marks = in.marks.lived;
  // Map, legend and marks belong together: lived_view gives the scale, in.marks.lived the rings
  // and the list. The colour handed to digit_legend is the one for points outside this view, here
  // those that escaped in round 0.
  s += map_of(folder, "precision_map.png", "fewest digits over the rounds lived", 2.0, lived_marks) + "\n" +
       region_line() +
       digit_legend(precision_scale(in.log.points, {lived_view}), "escaped in round 0", round_not_logged_colour) +
       marks_list(lived_marks, "the fewest digits (ties: the largest relative error first)");
  const std::string last_round = last_round_text();
  s += "<p>The points that never escape, at round " + last_round + " (the others in light grey):</p>\n";
  const std::vector<marked_point>& inside_marks = in.marks.inside;
  // This map's legend has a scale of its own, from inside_view, so one colour can mean different
  // digits here and on the map above.
  s += map_of(folder, "precision_inside.png", "round " + last_round + " digits of the points that never escape", 2.0,
              inside_marks) +
       "\n" + region_line() +
       digit_legend(precision_scale(in.log.points, {inside_view}), "escapes in some round", escaping_colour) +
       marks_list(inside_marks, "the fewest digits");
  // The round maps share the scale taken over all of round_views(), so one legend stands before
  // them and colours can be compared from round to round. The word ten is fixed text while the
  // loop follows rounds_per_point: a change of that constant has to reach the sentence too.
  s += "<p>Rounds 0 to " + last_round + ", each point at that round (dark grey: escaped before it), on one scale "
       "for all ten, each with its ten points of fewest digits ringed:</p>\n" +
       digit_legend(precision_scale(in.log.points, round_views()), "escaped before the round",
                    round_not_logged_colour) +
       "<div>";
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    // The name has to match the file the map was written to; file_description finds its text by
    // the same beginning, precision_round_.
    std::string name = "precision_round_" + std::to_string(r) + ".png";
    // One screen pixel a point, half the scale of the other maps, so a round takes less room and
    // several can stand side by side. in.marks.rounds needs an entry for each r.
    s += "<figure>" + map_of(folder, name, "round " + std::to_string(r), 1.0, in.marks.rounds[r]) +
         "<figcaption>round " + std::to_string(r) + "</figcaption></figure>";
  }
  s += "</div>\n" + region_line();
  s += "<p>The distribution per round (percentiles by nearest rank over the round's points; exact counts as more "
       "digits than any other):</p>\n";
  if (charts) s += "<p>" + image(folder, "agreement.png", "chart", "agreement by round") + "</p>\n";
  s += "<table><tr>" + th("round") + th("points") + th("exact") + th("fewest") + th("1st percentile") +
       th("10th percentile") + th("median") + "</tr>\n";
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    // A round without values has no percentiles to show and gets no row.
    if (d.by_round[r].values == 0) continue;
    s += "<tr>" + td(r) + distribution_cells(d.by_round[r]) + "</tr>\n";
  }
  // The closing row takes d.digits, the distribution over all rounds together. Its percentiles
  // could not be had by adding up or averaging the rows above.
  s += "<tr><td>all</td>" + distribution_cells(d.digits) + "</tr>\n</table>\n";
  s += "<p>In " + std::to_string(d.digits.exact) + " of the " + std::to_string(d.digits.values) +
       " rounds double's |z|&sup2; equals the exact value; they are counted as exact above and in the histogram, "
       "and left out of the mean (in agreement.csv, mean_inexact).</p>\n";
  if (charts) s += "<p>" + image(folder, "histogram.png", "chart", "histogram of agreement digits") + "</p>\n";
  s += worst_table(f);
  return s;
}

// One error size as a table cell.
std::string size_cell(double lg) { return td(size_from_log10(lg)); }

// Double's errors of each component per round, and the approx cut's.
std::string components_section(const std::string& folder, const report_input& in, bool charts) {
  std::string s = "<h2 id=\"components\">Per component</h2>\n<p>Machine double's real part, imaginary part and "
                  "|z|&sup2; against the exact values of the same round (absolute error |double &minus; exact|, "
                  "relative error |double &minus; exact| / |exact|), and the error of the approx cut: the |z|&sup2; "
                  "of the cut parts (\"MPFR value of z^2(approx)\") against the uncut exact |z|&sup2;, computed "
                  "from the whole fractions. Largest and median per round.</p>\n";
  if (charts) s += "<p>" + image(folder, "components.png", "chart", "errors per component") + "</p>\n";
  // Double's three parts in one table, the cut in another: one row per round.
  const std::vector<std::pair<std::string, std::vector<const char*>>> tables = {
      {"Machine double:", {"real", "imaginary", "|z|&sup2;"}}, {"The approx cut:", {"approx |z|&sup2;"}}};
  // Both tables come from one loop. `names` gives the headings and, by its length, also says which
  // table is being written.
  for (const auto& [title, names] : tables) {
    s += "<p>" + title + "</p>\n<table class=\"numbers\"><tr>" + th("round") + th("points");
    for (const char* part : names) {
      s += th(std::string(part) + " largest abs") + th(std::string(part) + " largest rel") +
           th(std::string(part) + " median rel");
    }
    s += "</tr>\n";
    for (int r = 0; r < lab::rounds_per_point; ++r) {
      const round_components& c = in.findings.components[r];
      // The count of |z|² decides for the whole row, in both tables: it is the number shown as
      // points, and 0 drops the round.
      if (c.z2.values == 0) continue;
      s += "<tr>" + td(r) + td(c.z2.values);
      std::vector<const error_sizes*> sizes{&c.re, &c.im, &c.z2};
      // A table with a single part is the cut's. The pointers stand in the order of `names`, real,
      // imaginary, |z|²; a second part in the cut's table would need another test than the length.
      if (names.size() == 1) sizes = {&c.approx};
      // Three cells per part, in the order of the three headings above: a row of double's table
      // has 2 + 9 = 11 cells, one of the cut's 2 + 3 = 5.
      for (const error_sizes* e : sizes) s += size_cell(e->max_abs) + size_cell(e->max_rel) + size_cell(e->median_rel);
      s += "</tr>\n";
    }
    s += "</table>\n";
  }
  return s;
}

// float, long double and __float128 beside double.
std::string formats_section(const std::string& folder, const report_input& in, bool charts) {
  const lab_findings& f = in.findings;
  std::string s = "<h2 id=\"formats\">Beyond double</h2>\n<p>The same grid iterated from (i, j) exactly as the "
                  "harness does in double (c = (i&middot;&delta; + x<sub>min</sub>, y<sub>max</sub> &minus; "
                  "j&middot;&delta;) with &delta; and every operation of the round in the format), in four formats, "
                  "each compared with the same exact reference fractions from log.txt. A round after a format's "
                  "own escape is left out for it (its z stops there).</p>\n";
  s += "<table><tr>" + th("format") + th("how it was computed") + th("rounds compared") + th("exact") +
       th("fewest digits") + th("1st percentile") + th("10th percentile") + th("median") + th("closest call") +
       th("escapes in another round") + "</tr>\n";
  for (int k = 0; k < format_count; ++k) {
    const format_findings& g = f.formats[k];
    // front() is read as the closest call, so `closest` has to stay ordered by ratio, smallest
    // first. An empty list gives an empty cell, since front() on it would be undefined.
    s += "<tr>" + td(format_names[k]) + td(format_methods[k]) + distribution_cells(g.digits) +
         td(g.closest.empty() ? std::string() : num3(g.closest.front().ratio)) + td(static_cast<long>(g.wrong.size())) +
         "</tr>\n";
  }
  s += "</table>\n";
  if (charts) s += "<p>" + image(folder, "formats.png", "chart", "agreement digits per format") + "</p>\n";
  // Double is left out here because wrong_section treats it, from the point records of the log.
  for (int k : {format_float, format_long_double, format_binary128}) {
    const format_findings& g = f.formats[k];
    // The clause about double is written only when double has no wrong point at all, for then it
    // holds at every point of this format's table.
    bool double_right = f.formats[format_double].wrong.empty();
    if (g.wrong.empty()) {
      s += std::string("<p>") + format_names[k] + " escapes in the same round as the exact value at every point.</p>\n";
      continue;
    }
    s += std::string("<p>") + format_names[k] + " escapes in another round than the exact value at " +
         std::to_string(g.wrong.size()) + " points" + (double_right ? ", where double does not" : "") +
         ", ringed in magenta (round 10: never):</p>\n";
    // The file name is built from format_file_names, the visible text from format_names. Only a
    // format with wrong points gets past the `continue` above, so only its map has to be there.
    s += map_of(folder, std::string("wrong_map_") + format_file_names[k] + ".png",
                std::string("points where ") + format_names[k] + " escapes wrongly", 2.0) + "\n" + region_line();
    s += "<table><tr>" + th("i") + th("j") + th("Re c") + th("Im c") + th("exact round") +
         th(std::string(format_names[k]) + " round") + th("log.txt line") + "</tr>\n";
    // The rows stop at wrong_rows_shown while the sentence above gives the full count, so a format
    // wrong at 5000 points adds 300 rows to the page.
    for (std::size_t n = 0; n < g.wrong.size() && n < wrong_rows_shown; ++n) {
      const wrong_escape& w = g.wrong[n];
      s += "<tr>" + point_cells(w.i, w.j) + td(w.exact_round) + td(w.format_round) + td(w.line) + "</tr>\n";
    }
    s += "</table>\n";
  }
  return s;
}

// "(i, j) round r" of a place.
std::string place_cell(const round_place& p) { return places_cell({p}); }

// Every format's |z|² errors in its own ulps per round.
std::string ulps_section(const std::string& folder, const report_input& in, bool charts) {
  std::string s = "<h2 id=\"ulps\">Errors in ulps</h2>\n<p>Each format's error of |z|&sup2; in units in the last "
                  "place of its own |z|&sup2; (for |z|&sup2; in [2<sup>e</sup>, 2<sup>e+1</sup>) an ulp is "
                  "2<sup>e&minus;p+1</sup>, p the format's significand bits), and how it grows round by round: median "
                  "and largest over the round's compared points.</p>\n";
  if (charts) s += "<p>" + image(folder, "ulps.png", "chart", "errors in ulps per round") + "</p>\n";
  s += "<table class=\"numbers\"><tr>" + th("round");
  for (const char* name : format_names) s += th(std::string(name) + " median") + th(std::string(name) + " largest");
  s += "</tr>\n";
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    // Double's count decides for all formats: a round without a compared value of double has no
    // row.
    if (in.findings.errors[format_double].ulps[r].values == 0) continue;
    s += "<tr>" + td(r);
    for (int k = 0; k < format_count; ++k) {
      const ulps_round& u = in.findings.errors[k].ulps[r];
      // The figures are in units of each format's own precision, so those of one row do not
      // compare as absolute errors: for the same |z|² one ulp of float (24 significand bits) is 2
      // to the power 53 - 24 = 29 ulps of double.
      s += td(num3(u.median)) + td(num3(u.max));
    }
    s += "</tr>\n";
  }
  s += "</table>\n";
  const ranked_round& top = in.findings.errors[format_double].largest_ulps;
  // top.at is read only when `found` is set. Ties are added only if there are some, so the
  // sentence does not end in a bare also at.
  if (top.found) {
    s += "<p>Double's largest: " + num3(top.value) + " ulps at " + place_cell(top.at) +
         (top.ties.empty() ? std::string() : ", also at " + places_cell(top.ties)) + ".</p>\n";
  }
  return s;
}

// Each format's error split into c's rounding and the arithmetic.
std::string split_section(const std::string& folder, const report_input& in) {
  const lab_findings& f = in.findings;
  std::string s = "<h2 id=\"split\">c's rounding and the arithmetic</h2>\n<p>The exact reference iterates the "
                  "decimal c; each format iterates its own c, i&middot;&delta; + x<sub>min</sub> and "
                  "y<sub>max</sub> &minus; j&middot;&delta; rounded in the format. A second reference, the exact "
                  "iteration from the format's own c, splits each |z|&sup2; error in two: c's part (that "
                  "iteration's |z|&sup2; less the exact one) and the arithmetic's (the format's |z|&sup2; less that "
                  "iteration's). c's part follows d' = 2zd + d&sup2; + &Delta;c from the exact orbit of log.txt and "
                  "c's exact error, to some 15 digits.</p>\n";
  s += "<table><tr>" + th("format") + th("inexact rounds") + th("c's part the larger") + th("share") +
       th("closest call") + th("c's part there") + th("the arithmetic's there") + "</tr>\n";
  for (int k = 0; k < format_count; ++k) {
    const split_findings& sp = f.errors[k].split;
    // The three texts stay empty unless the format has a closest call, and the two parts also stay
    // empty when no round record has its log line. The row is written in either case, so the table
    // keeps one row per format.
    std::string at, c_part, arith;
    if (!f.formats[k].closest.empty()) {
      const escape_call& c = f.formats[k].closest.front();
      at = place_cell(c.at);
      if (const round_detail* d = find_round(in.log.rounds, c.at)) {
        // Both parts are taken for the same k: c's part is held per format in the round record,
        // and mixing two formats would give parts that do not belong to one error.
        c_part = num3(d->z2_c_part[k]);
        arith = num3(arithmetic_part(*d, k));
      }
    }
    s += "<tr>" + td(format_names[k]) + td(sp.inexact) + td(sp.c_larger) + td(share_text(sp.c_larger, sp.inexact)) +
         td(at) + td(c_part) + td(arith) + "</tr>\n";
  }
  s += "</table>\n<p>Each point's |c's part| / |the arithmetic's part| for double, in the round of its largest "
       "relative error of |z|&sup2;:</p>\n";
  // split_map colours by class, with a colour fixed for each by split_colour, so split_legend
  // needs neither points nor rounds.
  s += map_of(folder, "split_map.png", "c's part over the arithmetic's", 2.0) + "\n" + region_line() + split_legend();
  s += "<p>The distribution over every inexact round: |c's part| / |the arithmetic's part|.</p>\n<table><tr>" +
       th("c / arithmetic");
  for (const char* name : format_names) s += th(name);
  s += "</tr>\n";
  // The last class is left out: split_map puts a NaN ratio there and draws it in exact_colour, and
  // this table is about inexact rounds. The class before it, for an infinite ratio, stays.
  for (int c = 0; c < split_classes - 1; ++c) {
    s += "<tr>" + td(html_escape(split_class_label(c)));
    for (int k = 0; k < format_count; ++k) s += td(f.errors[k].split.classes[c]);
    s += "</tr>\n";
  }
  return s + "</table>\n";
}

// The running bound of every format: what it certifies, and that it holds.
std::string bound_section(const std::string& folder, const report_input& in) {
  const lab_findings& f = in.findings;
  std::string s = "<h2 id=\"bound\">A bound from the format's own values</h2>\n<p>Each round, a bound on how far "
                  "each format's real part, imaginary part and |z|&sup2; can be from the exact values, computed from "
                  "the format's own values and c's known error only: every rounding errs by at most "
                  "u&middot;|its result| (u = 2<sup>&minus;p</sup>), and the previous round's bounds B<sub>re</sub>, "
                  "B<sub>im</sub> widen through the round's exact derivatives, e.g. B<sub>re</sub>' = "
                  "u(|re'| + 2(zr&sup2; + zi&sup2;)) + 2|zr|B<sub>re</sub> + B<sub>re</sub>&sup2; + "
                  "2|zi|B<sub>im</sub> + B<sub>im</sub>&sup2; + |&Delta;x| (README.md gives the whole formula). "
                  "An escape test whose |margin| (the format's |z|&sup2; &minus; 4) exceeds the bound is proved "
                  "right without any exact arithmetic. The bound must hold in every round; a round where the exact "
                  "error exceeds it would be a fault of this report, named here.</p>\n";
  s += "<table><tr>" + th("format") + th("escape tests") + th("certified") + th("not certified") +
       th("bound exceeded") + th("error / bound: median") + th("90th percentile") + th("largest") + th("at") +
       th("smallest margin / bound") + th("at") + "</tr>\n";
  for (int k = 0; k < format_count; ++k) {
    const bound_findings& b = f.errors[k].bound;
    // The cell is the bare count while it is 0; first_violation is read only when there is a
    // violation to name.
    std::string exceeded = std::to_string(b.violations);
    if (b.violations) exceeded += ", first at " + place_cell(b.first_violation);
    // The third count is the remainder of the first two: 1000 tests with 990 certified leave 10.
    // Each of the two place cells belongs to the figure just left of it.
    s += "<tr>" + td(format_names[k]) + td(b.rounds) + td(b.certified) + td(b.rounds - b.certified) + td(exceeded) +
         td(num3(b.median_ratio)) + td(num3(b.p90_ratio)) + td(num3(b.max_ratio)) + td(place_cell(b.max_ratio_at)) +
         td(num3(b.min_margin_ratio)) + td(place_cell(b.min_margin_at)) + "</tr>\n";
  }
  s += "</table>\n<p>Each point's smallest |margin| / bound for double over its escape tests, on a logarithmic "
       "scale over the decades they span (below 1: the bound does not decide the test):</p>\n";
  // The scale is fitted by the same decade_scale::fitted over the same margins_over_bound as in
  // bound_map, which keeps legend and pixels in agreement; a change to one means a change to the
  // other. The NaN entries of points not compared are in the list here as they are there.
  s += map_of(folder, "bound_map.png", "margin over bound", 2.0) + "\n" + region_line() +
       call_legend(decade_scale::fitted(margins_over_bound(in.log.points, in.log.rounds)), "margin / bound",
                   "below 1: the bound does not decide");
  return s;
}

// The points where double escapes in another round: map and table, or "none".
std::string wrong_section(const std::string& folder, const report_input& in) {
  // Taken from the point records of the log, not from the findings for format_double that
  // formats_section consults.
  std::vector<point_record> wrong = wrong_points(in.log.points);
  std::string s = "<h2>Where double is wrong</h2>\n";
  // Returns before the map is read, so wrong_map.png is needed only when there are wrong points.
  if (wrong.empty()) {
    return s + "<p>None: at every computed point machine double escapes in the same round as the exact "
               "value (or never, as it does).</p>\n";
  }
  s += "<p>" + std::to_string(wrong.size()) + " points where machine double escapes in another round than the "
       "exact value, ringed in magenta on the faded escape map (round 10 means never).</p>\n";
  s += map_of(folder, "wrong_map.png", "points where double is wrong", 2.0) + "\n" + region_line();
  s += "<table><tr><th>i</th><th>j</th><th>Re c</th><th>Im c</th><th>exact round</th><th>double round</th>"
       "<th>log.txt line</th></tr>\n";
  // Shows the first 300 in the order of the list. The sentence after the table appears from 301
  // points on; at exactly 300 all are listed and it stays out.
  for (std::size_t n = 0; n < wrong.size() && n < wrong_rows_shown; ++n) {
    const point_record& p = wrong[n];
    s += "<tr>" + point_cells(p.i, p.j) + td(p.escape_round) + td(p.machine_escape_round) + td(p.line) + "</tr>\n";
  }
  s += "</table>\n";
  if (wrong.size() > wrong_rows_shown) s += "<p>All of them are in wrong.csv.</p>\n";
  return s;
}

// The survivors per round: a chart where double and exact differ, else a sentence.
std::string survivors_section(const std::string& folder, const report_input& in, bool charts) {
  std::string s = "<h2>Survivors</h2>\n";
  survivor_counts c = count_survivors(in.log.points);
  // Compares the counts of all rounds at once: a difference in a single round is enough to go on
  // to the chart.
  if (c.exact == c.machine) {
    s += "<p>Double and the exact values keep the same points inside after every round:";
    for (int r = 0; r < lab::rounds_per_point; ++r) {
      // The comma goes before every round but the first, giving for example 900 after round 0, 850
      // after round 1.
      s += std::string(r ? "," : "") + " " + std::to_string(c.exact[r]) + " after round " + std::to_string(r);
    }
    return s + " (survivors.csv). No chart: its two curves would be one.</p>\n";
  }
  if (charts) s += "<p>" + image(folder, "survivors.png", "chart", "survivors") + "</p>\n";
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
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    const round_length_stats& st = in.log.lengths[r];
    // Also keeps the mean below from dividing by 0.
    if (st.points == 0) continue;
    char mean[32];
    // Both numbers are cast before the division, so the mean keeps its fraction: a sum of 125 over
    // 2 points gives 62.5.
    std::snprintf(mean, sizeof mean, "%.1f", static_cast<double>(st.sum[8]) / static_cast<double>(st.points));
    // The subscripts follow the headings: 8 is the exact z² of type II, 11 its approx cut, 2 and 5
    // the same pair for type I. So a cut lies 3 after its exact value and type II lies 6 after
    // type I; the order of these arrays cannot change without this row.
    s += "<tr><td>" + std::to_string(r) + "</td><td>" + std::to_string(st.points) + "</td><td>" + mean +
         "</td><td>" + std::to_string(st.max[8]) + "</td><td>" + std::to_string(st.max[11]) + "</td><td>" +
         std::to_string(st.max[2]) + "</td><td>" + std::to_string(st.max[5]) + "</td></tr>\n";
  }
  return s + "</table>\n";
}

// What log_zero.txt holds and where its lines come from.
std::string zero_section(const report_input& in) {
  std::string s = "<h2>Zero tests</h2>\n";
  // A run without the file still gets the section with its heading, and this one sentence in it.
  if (!in.zero.present) return s + "<p>No log_zero.txt in the run folder.</p>\n";
  // Takes the whole input rather than in.zero alone, since the split is counted from the log.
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

// What each file of the report holds, by its name or the beginning of its name.
const std::pair<std::string, std::string> file_descriptions[] = {
    {report_marker, "the list of the files this program wrote here, so that a later report replaces them and nothing else"},
    {"index.html", "this page"},
    {"points.csv", "one row per point: escape rounds (exact, double as logged, each format), agreement digits per "
                   "round, fewest over the rounds lived, closest call (margin / error, its round and margin); double's largest "
                   "relative error of |z|\u00b2, its round and ulps, c's part over the arithmetic's there, smallest margin over "
                   "bound, and its largest relative error of |z|\u00b2 over the rounds lived; the page's hover shows a point's row"},
    {"rounds.csv", "one row per point and round: exact |z|\u00b2 and margin, each format's digits and error, double's "
                   "errors of the real and imaginary parts, the approx cut's error, each format's c part of its error and "
                   "its running bound"},
    {"agreement.csv", "double's digits per round: fewest, 1st and 10th percentile, median, exact count, mean and most "
                      "of the inexact"},
    {"distribution.csv", "the same per format and round, and over all rounds"},
    {"histogram.csv", "double's rounds by agreement digits"},
    {"escape_calls.csv", "escape tests by margin / error, per format"},
    {"closest_calls.csv", "the " + count_text(static_cast<int>(closest_kept)) + " closest calls of each format"},
    {"worst_points.csv", "the points with the largest relative error of double's |z|\u00b2: error, ulps, digits, the "
                         "largest component, ties"},
    {"ulps.csv", "per round, every format's |z|\u00b2 error in its own ulps: median and largest"},
    {"split.csv", "inexact rounds by c's part over the arithmetic's part of the error, per format"},
    {"bound.csv", "each format's running error bound: certified escape tests, error over bound, smallest margin over "
                  "bound, and the split's counts"},
    {"split_map.png", "map, one pixel per point: c's part over the arithmetic's of double's error"},
    {"bound_map.png", "map, one pixel per point: double's smallest margin over its running error bound"},
    {"ulps.png", "chart: every format's errors in ulps per round"},
    {"components.csv", "per round, log10 of double's errors of the real part, imaginary part and |z|\u00b2 and of the "
                       "approx cut's error"},
    {"formats.csv", "the four formats side by side"},
    {"format_wrong.csv", "every point where a format escapes in another round than the exact value"},
    {"wrong.csv", "the points where double (as logged) escapes in another round"},
    {"survivors.csv", "points still inside after each round, exact and double, and their difference"},
    {"growth.csv", "mean and largest digit-string lengths per round"},
    {"zero_tests.csv", "where the lines of log_zero.txt come from"},
    {"summary.csv", "the summary table"},
    {"escape_map.png", "map, one pixel per point: exact escape round"},
    {"precision_map.png", "map, one pixel per point: fewest digits over the rounds lived"},
    {"precision_inside.png",
     "map, one pixel per point: round " + last_round_text() + " digits of the points that never escape"},
    {"precision_round_", "map, one pixel per point: the digits of every point at that round (0 to " +
                         last_round_text() + ")"},
    {"closest_call_map.png", "map, one pixel per point: each point's closest call of double"},
    {"wrong_map_", "map, one pixel per point: the points where that format escapes in another round"},
    {"wrong_map.png", "map, one pixel per point: the points where double escapes in another round"},
    {"maps.gp", "the gnuplot script that draws the map figures from the maps' PNG files"},
    {"agreement.png", "chart: double's digits per round"},
    {"formats.png", "chart: digits per round of the four formats"},
    {"histogram.png", "chart: histogram of double's digits"},
    {"escape_calls.png", "chart: escape tests by margin / error"},
    {"components.png", "chart: errors per component and of the approx cut"},
    {"growth.png", "chart: digit-string lengths per round"},
    {"survivors.png", "chart: survivors where double and exact differ"},
    {"charts.gp", "the gnuplot script that draws the charts from the CSV files"},
    {"charts.log", "gnuplot's messages"},
    {"maps.log", "gnuplot's messages"},
};

// The description of a file: the entry of its name, else of the longest
// beginning of its name; a map's figure by the map it draws.
std::string file_description(const std::string& name) {
  const std::string figure = "_figure.png";
  // The figure rule comes before the table, else precision_round_3_figure.png would be caught by
  // the beginning precision_round_ and described as a map. The size test asks for at least one
  // character before the suffix and keeps the subtraction from wrapping: escape_map_figure.png is
  // described by escape_map.png.
  if (name.size() > figure.size() &&
      name.compare(name.size() - figure.size(), figure.size(), figure) == 0) {
    return "figure: " + name.substr(0, name.size() - figure.size()) + ".png on Re/Im axes, with title and legend";
  }
  std::string best;
  std::size_t best_length = 0;
  for (const auto& [key, text] : file_descriptions) {
    const std::string& k = key;
    // A full match wins at once, even after a beginning has been noted.
    if (name == k) return text;
    // Only keys ending in an underscore count as beginnings; the others must match in full. rfind
    // from position 0 can match nowhere but at the start, so wrong_map_float.png matches
    // wrong_map_. No key may be empty, because of back().
    bool prefix = k.back() == '_' && name.rfind(k, 0) == 0;
    if (prefix && k.size() > best_length) {
      best = text;
      best_length = k.size();
    }
  }
  // Empty for a name that the table does not know; the file is then still listed, with an empty
  // description.
  return best;
}

// Every file of the report folder (this page and the list of files written
// when the report is complete included), linked and described.
std::string files_section(const std::string& folder) {
  // The two names stand first whether or not they are on disk yet, since index.html is written
  // only after this list is made. The test in the loop keeps one already in the folder from being
  // listed twice.
  std::vector<std::string> names{"index.html", report_marker};
  std::error_code ec;
  // With the error_code, a folder that cannot be opened gives no entries instead of an exception,
  // and the table then holds just the two fixed names.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name != names[0] && name != names[1]) names.push_back(name);
  }
  // The directory gives its entries in no fixed order; sorting from the third name on makes the
  // list the same each time and leaves the first two in place.
  std::sort(names.begin() + 2, names.end());
  std::string s = "<h2>Files</h2>\n<table>\n";
  for (const std::string& name : names) {
    s += "<tr><td><a href=\"" + html_escape(name) + "\">" + html_escape(name) + "</a></td><td>" +
         html_escape(file_description(name)) + "</td></tr>\n";
  }
  return s + "</table>\n";
}

}  // namespace

// Takes three bytes as one 24-bit number and writes it as four characters of six bits each; one or
// two bytes left over are filled up with zero bits and marked with equals signs. Empty input gives
// an empty string.
std::string base64(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact length of the result, in whole groups: 3 bytes need (3 + 2) / 3 * 4 = 4 characters,
  // 4 bytes need 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t n = 0;
  // The 2 is added on the left because size() is unsigned: size() - 2 would wrap to a huge number
  // for an input of 0 or 1 byte.
  for (; n + 2 < bytes.size(); n += 3) {
    // Each byte goes through unsigned char first: where char is signed, a byte such as 0x89 would
    // be negative and its sign bits would spoil the rest of v.
    unsigned v = (static_cast<unsigned char>(bytes[n]) << 16) | (static_cast<unsigned char>(bytes[n + 1]) << 8) |
                 static_cast<unsigned char>(bytes[n + 2]);
    // The shifts 18, 12, 6 and 0 take the six-bit groups from the top: the bytes of Man give 19,
    // 22, 5 and 46, that is TWFu.
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (n < bytes.size()) {
    // One byte left gives two characters and two equals signs, M as TQ==; two bytes left give
    // three characters and one, Ma as TWE=.
    unsigned v = static_cast<unsigned char>(bytes[n]) << 16;
    if (n + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[n + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += n + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Goes through the text once, character by character, so the ampersands it inserts are not escaped
// again; a second call on its result would do that. Apostrophes stay as they are, so an attribute
// value built with it has to stand in double quotes, as in image and files_section.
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

// `charts` says whether the sections put in the chart pictures; the maps are put in regardless of
// it. The result and `error` come from write_whole_file alone, since no step before it reports a
// failure.
bool write_html_page(const std::string& folder, const report_input& in, bool charts, std::string& error) {
  // An empty reason means a complete report; otherwise the title, the heading and a marked line
  // under the run folder all say partial.
  const std::string partial = partial_reason(in);
  std::string title = !partial.empty() ? "Pellinor run report (partial)" : "Pellinor run report";
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
                     "</title>\n<style>" + page_style + "</style></head><body>\n<h1>" + title + "</h1>\n";
  page += "<p>" + html_escape(in.run_folder) + "</p>\n";
  if (!partial.empty()) {
    page += "<p class=\"partial\">Partial report: " + html_escape(partial) + ".</p>\n";
  }
  // The sections take `in` as const and build strings of their own, so the order in which the
  // calls are evaluated does not matter; the order of the sum is the order on the page.
  page += answer_section(in) + summary_section(in) + closest_call_section(folder, in, charts) +
          escape_section(folder) + precision_section(folder, in, charts) + components_section(folder, in, charts) +
          formats_section(folder, in, charts) + ulps_section(folder, in, charts) + split_section(folder, in) +
          bound_section(folder, in) + wrong_section(folder, in) + survivors_section(folder, in, charts) +
          growth_section(folder, in, charts) + zero_section(in);
  // Lists the folder as it stands now: a file first written after this call would be absent from
  // the page, apart from the two names that the function adds itself.
  page += files_section(folder);
  // The table is appended to `page` in place, which spares a second copy of its megabytes, and
  // comes last so that the readable part of the page stands before it.
  append_point_table(page, folder);
  page += "</body></html>\n";
  std::string path = folder + "/index.html";
  return write_whole_file(path, page, error);
}
