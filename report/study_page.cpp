/*
 * Turns a study folder into a folder of PNG maps, formats.csv and one index.html. run_study_report
 * drives it: read_study fills a study_view, the maps are written to a scratch folder, the page is
 * built as one string that embeds those PNGs again as base64, and commit() comes last, once the
 * files are written. The helpers above it turn numbers and format names into text, word the
 * opening answer and draw a map inside an SVG frame with axes. A failing step prints its reason to
 * standard error and returns report_bad_input before the commit.
 */
#include "study_page.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "html_page.h"
#include "palette.h"
#include "scratch_folder.h"
#include "study_points.h"

namespace {

// Pixels around the picture in the SVG frame: the left margin holds the Im labels and the axis
// name, the bottom one the Re labels and the axis name below them.
constexpr int margin_left = 150, margin_top = 8, margin_right = 16, margin_bottom = 44;

// 250000 as "250,000".
std::string grouped(long long n) {
  // A comma goes before a digit when the number of digits still to come, this one included, is a
  // multiple of three: for 250000 that is at k = 3, with 3 digits left.
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return (n < 0 ? "-" : "") + out;
}

// A decimal text as a reader takes it in: "0.00000000000001" as "1e-14"
// (four or more zeros after the point), anything else as it is.
std::string readable_decimal(const std::string& text) {
  const bool minus = !text.empty() && text[0] == '-';
  const std::string digits = minus ? text.substr(1) : text;
  if (digits.rfind("0.0000", 0) != 0) return text;
  // first is the index of the first significant digit, and the point takes up one index, so the
  // exponent is -(first - 1). "0.0000125" has first = 6 and becomes "1.25e-5". A text of zeros
  // alone has no such digit and is returned as it is.
  const std::size_t first = digits.find_first_not_of("0.");
  if (first == std::string::npos) return text;
  const std::string significant = digits.substr(first);
  const long exponent = -static_cast<long>(first - 1);
  std::string mantissa = significant.substr(0, 1);
  if (significant.size() > 1) mantissa += "." + significant.substr(1);
  return (minus ? "-" : "") + mantissa + "e" + std::to_string(exponent);
}

// Three significant digits, so that small shares stay visible: 1 of 3 gives "33.3", 1 of 250000
// gives "0.0004". A whole of 0 gives "0" instead of a division by zero.
std::string percent(long long part, long long whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}

// The reader's name for a format. A name not listed here is passed through, so a further format
// still gets a heading; since that text comes from the study's files, it has to be escaped before
// it goes into the page.
std::string title_of(const std::string& name) {
  if (name == "float") return "binary32 (float)";
  if (name == "double") return "double";
  if (name == "long_double") return "x87 80-bit (long double)";
  if (name == "float128") return "binary128";
  if (name == "pellinor_double") return "double with Pellinor\u2019s c";
  return name;
}

// The pointer leads into v.formats and holds as long as that vector is not changed; it is null
// when the study has no format of that name.
const study_format_view* find_format(const study_view& v, const std::string& name) {
  for (const study_format_view& f : v.formats)
    if (f.name == name) return &f;
  return nullptr;
}

// The points a share is taken of: the decided ones, named so when some are not.
std::string base_text(const study_view& v) {
  const long long decided = v.points - v.undecided;
  return grouped(decided) + (v.undecided > 0 ? " decided points" : " points");
}

// One format's part of the answer: its share of wrong decisions and the first.
std::string wrong_clause(const study_format_view& f, const study_view& v, bool leading) {
  // The leading clause is a whole statement with the base and the rounds; the other is short and
  // reads only after it. The caller makes sure that some point was decided, so the share has a
  // base above 0.
  const std::string name = title_of(f.name);
  const long long decided = v.points - v.undecided;
  if (f.wrong() == 0) {
    return leading ? name + " decided no escape wrongly at any of the " + base_text(v) + " within " +
                         grouped(v.rounds) + " rounds"
                   : name + " at none";
  }
  if (leading) {
    return name + " decided the escape wrongly at " + percent(f.wrong(), decided) + " % of the " + base_text(v) +
           " within " + grouped(v.rounds) + " rounds; the first wrong decision came at round " +
           grouped(f.first_wrong);
  }
  return name + " at " + percent(f.wrong(), decided) + " % (first at round " + grouped(f.first_wrong) + ")";
}

// The sentence at the top of the page. It speaks of "double" where that was studied, else of the
// first format, and adds float128 for comparison. It returns plain text with strings from
// study.json in it, which the caller escapes.
std::string answer(const study_view& v) {
  std::string text = "At pitch " + readable_decimal(v.pitch) + " around (" + v.center_re + ", " + v.center_im + "), ";
  const study_format_view* lead = find_format(v, "double");
  if (!lead && !v.formats.empty()) lead = &v.formats.front();
  if (!lead) return text + "no format was studied.";
  // Also true when there are no points at all, and it keeps wrong_clause from taking a share of
  // nothing.
  if (v.points == v.undecided) {
    text += "no point was decided within the precision cap (" + grouped(v.points) + " undecided).";
  } else {
    text += wrong_clause(*lead, v, true);
    const study_format_view* quad = find_format(v, "float128");
    if (quad && quad != lead) text += "; " + wrong_clause(*quad, v, false);
    text += ".";
    if (v.undecided > 0)
      text += " " + grouped(v.undecided) + " points stayed undecided at the precision cap and count as neither.";
  }
  if (!v.complete)
    text += " The study did not finish (" + (v.stopped.empty() ? std::string("it was cut off") : v.stopped) +
            "): these are its first " + grouped(v.points) + " of " + grouped(1LL * v.width * v.height) + " points.";
  return text;
}

// The whole file as bytes. A file that cannot be opened gives an empty string and no error, so
// callers check or write the file first.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Ticks at multiples of a round step over [lo, hi].
struct tick {
  long double value;
  std::string label;
};
std::vector<tick> ticks(long double lo, long double hi) {
  const long double range = hi - lo;
  std::vector<tick> out;
  if (!(range > 0)) return out;
  // The step starts as a power of ten that fits the range 4 to 40 times, then grows to 2 or 5
  // times that power until at most 10 steps fit. A range of 3 starts at 0.1 (30 steps), goes to
  // 0.2 (15) and stops at 0.5 (6).
  long double step = std::pow(10.0L, std::floor(std::log10(range / 4)));
  if (range / step > 10) step *= 2;
  if (range / step > 10) step *= 2.5L;
  // Long labels (a deep study's) need room: three or four ticks.
  if (-std::log10(step) > 6) {
    while (range / step > 4) step *= range / step > 8 ? 2.5L : 2;
  }
  // The 1e-9 absorbs rounding in log10: without it a step of 0.1 whose logarithm came out just
  // under -1 would get a second decimal. A step of 0.5 gives one decimal, steps of 1 and above
  // none.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9L)));
  // Each value is computed as k * step, not by adding steps up, so rounding errors do not pile up.
  // The small allowance at the end keeps a tick that falls on hi itself.
  for (long double k = std::ceil(lo / step); k * step <= hi + step * 1e-9L; k += 1) {
    char label[96];
    long double value = k * step;
    // Makes a value that is zero but for rounding, or a negative zero, a plain 0, so that no label
    // reads "-0.0".
    if (std::fabs(value) < step / 2) value = 0;
    std::snprintf(label, sizeof label, "%.*Lf", decimals, value);
    out.push_back({value, label});
  }
  return out;
}

// A map on Re/Im axes: the picture (scale screen pixels a map pixel) in an
// SVG frame with ticks at round values of Re c and Im c.
std::string map_on_axes(const study_view& v, const std::string& png, const std::string& alt, double scale) {
  // png holds the bytes of the picture, not its path. The corner is the centre of the top-left
  // point, and the coordinates arrive as decimal texts.
  const long double re0 = std::strtold(v.corner_re.c_str(), nullptr), im0 = std::strtold(v.corner_im.c_str(), nullptr),
                    pitch = std::strtold(v.pitch.c_str(), nullptr);
  const double w = v.map_width * scale, h = v.map_height * scale;
  const double total_w = margin_left + w + margin_right, total_h = margin_top + h + margin_bottom;
  // Dividing by the pitch gives the point's index and dividing by the block its map pixel; the 0.5
  // moves to the middle of that pixel. With a block of 1 and a scale of 2, the corner's re lands
  // at 150 + 1 = 151.
  auto x_of = [&](long double re) {
    return static_cast<double>(margin_left + ((re - re0) / pitch / v.block + 0.5L) * scale);
  };
  // SVG's y grows downwards while Im c falls from the top row on, hence im0 - im.
  auto y_of = [&](long double im) {
    return static_cast<double>(margin_top + ((im0 - im) / pitch / v.block + 0.5L) * scale);
  };
  char buf[512];
  std::string svg;
  std::snprintf(buf, sizeof buf, "<svg class=\"axes\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">",
                total_w, total_h, total_w, total_h);
  svg += buf;
  std::snprintf(buf, sizeof buf,
                "<image x=\"%d\" y=\"%d\" width=\"%.1f\" height=\"%.1f\" preserveAspectRatio=\"none\" "
                "style=\"image-rendering:pixelated\" href=\"",
                margin_left, margin_top, w, h);
  // The encoded picture is appended to the string directly: it can be of any length and would not
  // fit in buf, which takes the short numeric pieces.
  svg += buf + std::string("data:image/png;base64,") + base64(png) + "\"><title>" + html_escape(alt) +
         "</title></image>";
  std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#444\"/>",
                margin_left, margin_top, w, h);
  svg += buf;
  // Ticks run from the first point's centre to the last one's. With a single column or row the
  // range is 0, and ticks() returns none for that axis.
  const long double re_last = re0 + pitch * (v.width - 1), im_last = im0 - pitch * (v.height - 1);
  for (const tick& t : ticks(re0, re_last)) {
    const double x = x_of(t.value);
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.2f\" y1=\"%.1f\" x2=\"%.2f\" y2=\"%.1f\" stroke=\"#444\"/>"
                  "<text class=\"tick re\" x=\"%.2f\" y=\"%.1f\" text-anchor=\"middle\">",
                  x, margin_top + h, x, margin_top + h + 5, x, margin_top + h + 18);
    svg += buf + t.label + "</text>";
  }
  for (const tick& t : ticks(im_last, im0)) {
    const double y = y_of(t.value);
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%d\" y1=\"%.2f\" x2=\"%d\" y2=\"%.2f\" stroke=\"#444\"/>"
                  "<text class=\"tick im\" x=\"%d\" y=\"%.2f\" text-anchor=\"end\" dominant-baseline=\"middle\">",
                  margin_left - 5, y, margin_left, y, margin_left - 8, y);
    svg += buf + t.label + "</text>";
  }
  std::snprintf(buf, sizeof buf,
                "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">Re c</text>"
                "<text class=\"axis\" x=\"14\" y=\"%.1f\" text-anchor=\"middle\" transform=\"rotate(-90 14 %.1f)\">Im c</text>",
                margin_left + w / 2, total_h - 6, margin_top + h / 2, margin_top + h / 2);
  svg += buf;
  return svg + "</svg>";
}

// One legend entry. The text goes in unescaped, so callers pass fixed words and numbers, not
// strings from the study.
std::string swatch(rgb c, const std::string& what) {
  return "<span class=\"key\"><span class=\"swatch\" style=\"background:" + css_colour(c) + "\"></span>" + what +
         "</span> ";
}

struct map_file {
  std::string name;  // the PNG's file name
  // Points into the study_view, not owned: the view and its formats must stay unchanged while the
  // list of maps is in use.
  const rgb_image* image;
};

}  // namespace

bool is_study_folder(const std::string& folder) {
  struct stat st;
  // The check before reading keeps a pipe, a device or a file above 1 MiB from being opened. The
  // test below is a plain text search, so the spacing around the colon has to match exactly.
  if (::stat((folder + "/study.json").c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 20))
    return false;
  return read_bytes(folder + "/study.json").find("\"program\": \"pellinor-study\"") != std::string::npos;
}

int run_study_report(const report_options& o) {
  const std::string final_path = o.out_folder.empty() ? o.run_folder + "/report" : o.out_folder;
  // Asked first, before anything is read or created, so that a refused destination costs nothing
  // and leaves no scratch folder.
  const std::string refusal = report_folder_refusal(o.run_folder, final_path);
  if (!refusal.empty()) {
    std::fprintf(stderr, "pellinor-report: %s\n", refusal.c_str());
    return report_bad_input;
  }
  study_view v;
  std::string error;
  if (!read_study(o.run_folder, v, error)) {
    std::fprintf(stderr, "pellinor-report: %s\n", error.c_str());
    return report_bad_input;
  }
  scratch_folder scratch(final_path);
  if (!scratch.ok()) {
    std::fprintf(stderr, "pellinor-report: %s\n", scratch.error().c_str());
    return report_bad_input;
  }
  // Small maps are drawn at two screen pixels a map pixel: one 250 wide takes 500, one 251 wide
  // takes 251.
  const double scale = v.map_width <= 250 ? 2.0 : 1.0;
  // Built after read_study has filled v.formats, since the entries point into that vector. The
  // same list later gives the links at the end of the page.
  std::vector<map_file> maps{{"truth_escape.png", &v.truth_map}};
  for (const study_format_view& f : v.formats) {
    maps.push_back({f.name + "_wrong.png", &f.wrong_map});
    maps.push_back({f.name + "_below_3.png", &f.below_3_map});
    maps.push_back({f.name + "_c_share.png", &f.share_map});
  }
  for (const map_file& m : maps) {
    if (!write_png(scratch.path() + "/" + m.name, *m.image, error)) {
      std::fprintf(stderr, "pellinor-report: %s\n", error.c_str());
      return report_bad_input;
    }
  }
  // Reads the PNG back from the scratch folder, so the maps have to be written before the first
  // call. The name must be one from the list above: for another, read_bytes would give an empty
  // picture without an error.
  auto figure = [&](const std::string& name, const std::string& alt) {
    return "<figure>" + map_on_axes(v, read_bytes(scratch.path() + "/" + name), alt, scale) + "<figcaption>" +
           html_escape(alt) + " (<a href=\"" + name + "\">" + name + "</a>)</figcaption></figure>\n";
  };

  std::string csv = "format,wrong,early,late,never,undecided,first_wrong_round,below_3_digits,first_below_3_round,"
                    "closest_below_1,wrong_by_c,wrong_by_arithmetic\n";
  std::string table = "<table><tr><th>format</th><th>wrong</th><th>early</th><th>late</th><th>never</th>"
                      "<th>undecided</th><th>first wrong round</th><th>below 3 digits</th><th>first round below 3"
                      "</th><th>closest call under 1</th><th>wrong by c\u2019s rounding</th><th>wrong by the "
                      "arithmetic</th></tr>\n";
  for (const study_format_view& f : v.formats) {
    // A negative round means that it did not happen. The number is not grouped, as a comma inside
    // it would split the field in formats.csv.
    auto round = [](int r) { return r < 0 ? std::string("none") : std::to_string(r); };
    csv += f.name + "," + std::to_string(f.wrong()) + "," + std::to_string(f.early) + "," + std::to_string(f.late) +
           "," + std::to_string(f.never) + "," + std::to_string(f.undecided) + "," + round(f.first_wrong) + "," +
           std::to_string(f.below_3) + "," + round(f.first_below_3) + "," + std::to_string(f.closest_below_1) + "," +
           std::to_string(f.c_share) + "," + std::to_string(f.arithmetic_share) + "\n";
    // f.late also counts the points where the format never escaped. The table subtracts them, so
    // that its late and never columns do not overlap; formats.csv keeps the full late count beside
    // never.
    table += "<tr><td>" + html_escape(title_of(f.name)) + "</td><td>" + grouped(f.wrong()) + " (" +
             percent(f.wrong(), v.points) + " %)</td><td>" + grouped(f.early) + "</td><td>" + grouped(f.late - f.never) +
             "</td><td>" + grouped(f.never) + "</td><td>" + grouped(f.undecided) + "</td><td>" + round(f.first_wrong) +
             "</td><td>" + grouped(f.below_3) + "</td><td>" + round(f.first_below_3) + "</td><td>" +
             grouped(f.closest_below_1) + "</td><td>" + grouped(f.c_share) + "</td><td>" + grouped(f.arithmetic_share) +
             "</td></tr>\n";
  }
  table += "</table>\n";
  {
    std::ofstream out(scratch.path() + "/formats.csv", std::ios::binary);
    out << csv;
    if (!out) {
      std::fprintf(stderr, "pellinor-report: cannot write %s/formats.csv\n", scratch.path().c_str());
      return report_bad_input;
    }
  }

  std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Study: " +
                     html_escape(v.pitch) + " around (" + html_escape(v.center_re) + ", " + html_escape(v.center_im) +
                     ")</title><style>body{font-family:sans-serif;max-width:1200px;margin:1em auto;padding:0 1em}"
                     "figure{margin:1em 0}.swatch{display:inline-block;width:1em;height:1em;margin-right:.3em;"
                     "vertical-align:middle;border:1px solid #888}.key{margin-right:1em}table{border-collapse:collapse}"
                     "td,th{border:1px solid #bbb;padding:.2em .5em;text-align:right}text{font-size:12px}</style>"
                     "</head><body>\n<h1>Where machine formats decide an escape wrongly</h1>\n";
  // Escaped as a whole, since the sentence carries texts taken from study.json and points.csv.
  html += "<p id=\"answer\">" + html_escape(answer(v)) + "</p>\n";
  html += "<p>Grid: " + grouped(v.width) + " \u00d7 " + grouped(v.height) + " points from the top-left corner (" +
          html_escape(v.corner_re) + ", " + html_escape(v.corner_im) + "), pitch " + readable_decimal(v.pitch) +
          ": point (i, j) is c = (" + html_escape(v.corner_re) + " + " + readable_decimal(v.pitch) + "\u00a0i, " +
          html_escape(v.corner_im) + " \u2212 " + readable_decimal(v.pitch) + "\u00a0j), exactly; " + grouped(v.rounds) +
          " rounds" + (v.block > 1 ? "; each map pixel shows the last of " + std::to_string(v.block) + " \u00d7 " +
                                         std::to_string(v.block) + " points"
                                   : std::string("; one pixel per point")) +
          ". Truth: Arb balls at a precision raised until each test is decided (" + grouped(v.escaped) +
          " escape, " + grouped(v.never) + " never, " + grouped(v.undecided) + " undecided).</p>\n";
  // The two swatches call the colour function with the same first and last round as the truth map
  // was painted with, so they show the colours at the ends of its scale.
  html += "<h2>The truth\u2019s escape rounds</h2>\n<p>" +
          swatch(study_round_colour(v.first_escape, v.first_escape, v.last_escape), "round " + grouped(v.first_escape)) +
          swatch(study_round_colour(v.last_escape, v.first_escape, v.last_escape), "round " + grouped(v.last_escape)) +
          swatch(rgb{0, 0, 0}, "never") + swatch(study_undecided_colour, "undecided") + "</p>\n";
  html += figure("truth_escape.png", "The truth's escape round of every point");
  html += "<h2>Per format</h2>\n" + table;
  // Three figures for each format, in the order wrong, below 3 digits, share of c. Their file
  // names are put together here just as in the list of maps, so a changed suffix has to change in
  // both places.
  for (const study_format_view& f : v.formats) {
    const std::string t = title_of(f.name);
    html += "<h2>" + html_escape(t) + "</h2>\n<p>" + swatch(study_early_colour, "escaped early") +
            swatch(study_late_colour, "escaped late") + swatch(study_never_colour, "never escaped") +
            swatch(study_right_colour, "right") + swatch(study_undecided_colour, "undecided") + "</p>\n";
    html += figure(f.name + "_wrong.png", t + ": wrong escape decisions");
    // As with the truth, the ends of this format's own scale: the same colour stands for different
    // rounds in different formats' maps.
    html += "<p>" +
            swatch(study_round_colour(f.first_below_3, f.first_below_3, f.last_below_3),
                   "below 3 digits from round " + grouped(f.first_below_3)) +
            swatch(study_round_colour(f.last_below_3, f.first_below_3, f.last_below_3),
                   "from round " + grouped(f.last_below_3)) +
            swatch(study_never_below_colour, "never below 3 digits") + "</p>\n";
    html += figure(f.name + "_below_3.png", t + ": the first round with fewer than 3 correct digits");
    html += "<p>" + swatch(study_c_colour, "c\u2019s rounding: the format\u2019s own c escapes as the format did") +
            swatch(study_arithmetic_colour, "the arithmetic: its own c escapes otherwise") + "</p>\n";
    html += figure(f.name + "_c_share.png", t + ": what a wrong decision comes from");
  }
  html += "<h2>Files</h2>\n<ul><li><a href=\"../points.csv\">points.csv</a>: every point, every column "
          "(in the study folder)</li><li><a href=\"../study.json\">study.json</a>: the parameters, versions and counts</li>"
          "<li><a href=\"formats.csv\">formats.csv</a>: the table above</li>";
  for (const map_file& m : maps) html += "<li><a href=\"" + m.name + "\">" + m.name + "</a></li>";
  html += "</ul>\n</body></html>\n";
  {
    std::ofstream out(scratch.path() + "/index.html", std::ios::binary);
    out << html;
    if (!out) {
      std::fprintf(stderr, "pellinor-report: cannot write %s/index.html\n", scratch.path().c_str());
      return report_bad_input;
    }
  }
  // Has to stay after the last write: a failure before this point returns without committing a
  // partly written report.
  if (!scratch.commit()) {
    std::fprintf(stderr, "pellinor-report: %s\n", scratch.error().c_str());
    return report_bad_input;
  }
  std::printf("pellinor-report: %s/index.html\n", final_path.c_str());
  return report_ok;
}
