#include "csv_files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <initializer_list>
#include <functional>
#include <future>
#include <iterator>
#include <stdexcept>

#include "output_file.h"
#include "precision_analysis.h"
#include "report_stats.h"
#include "summary_facts.h"

namespace {

// Writes folder/name through write_file_with.
bool write_file(const std::string& folder, const char* name, std::string& error,
                const std::function<void(std::FILE*)>& body) {
  return write_file_with(folder + "/" + name, error, body);
}

// Appends v in decimal.
void append_int(std::string& out, long v) {
  char text[24];
  auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

// Appends an agreement count, "exact", or nothing for a round not logged.
void append_agreement(std::string& out, int digits) {
  if (digits == agree_exact) out += "exact";
  else if (digits != agree_none) append_int(out, digits);
}

// Appends v with `digits` significant digits, shortest form ("inf" for infinity).
void append_double(std::string& out, double v, int digits = 6) {
  if (std::isinf(v)) {
    out += v > 0 ? "inf" : "-inf";
    return;
  }
  char text[40];
  auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits);
  out.append(text, r.ptr);
}

// Appends a log10 with three decimals, "-inf" for no error at all.
void append_log10(std::string& out, double lg) {
  if (std::isinf(lg)) {
    out += "-inf";
    return;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.3f", lg);
  out += text;
}

// Appends double's figures of a point (empty cells for a point never compared).
void append_point_errors(std::string& out, const point_errors& e) {
  if (!e.compared) {
    out += ",,,,,";
    return;
  }
  out += ',';
  append_double(out, e.rel_max, 4);
  out += ',';
  append_int(out, e.rel_round);
  out += ',';
  append_double(out, e.ulps_max, 4);
  out += ',';
  if (!std::isnan(e.c_to_arithmetic)) append_double(out, e.c_to_arithmetic, 4);
  out += ',';
  append_double(out, e.margin_bound_min, 4);
}

// One row per point; formatted into memory first, as it is the longest table.
// The rounds of each point follow one another in the same walk order.
void points_csv(std::FILE* f, const report_input& in) {
  std::string out = "i,j,x,y,escape_round,machine_escape_round,logged_rounds,agree_last";
  for (int r = 0; r < lab::rounds_per_point; ++r) out += ",agree_r" + std::to_string(r);
  out += ",agree_lived_min,closest_call_ratio,closest_call_round";
  for (int k = 0; k < format_count; ++k) out += std::string(",escape_round_") + format_file_names[k];
  out += ",z2_rel_error_max,z2_rel_error_round,z2_ulps_max,c_to_arithmetic,margin_over_bound_min,"
         "rel_error_lived_max,closest_call_margin\n";
  std::size_t next_round = 0;
  const std::vector<round_detail>& rounds = in.log.rounds;
  const std::vector<point_errors> errors = per_point_errors(in.log.points, rounds);
  std::size_t point = 0;
  for (const point_record& p : in.log.points) {
    append_int(out, p.i);
    out += ',';
    append_int(out, p.j);
    out += ',' + point_x(p.i) + ',' + point_y(p.j) + ',';
    append_int(out, p.escape_round);
    out += ',';
    append_int(out, p.machine_escape_round);
    out += ',';
    append_int(out, p.logged_rounds);
    out += ',';
    append_agreement(out, last_agreement(p));
    for (int r = 0; r < lab::rounds_per_point; ++r) {
      out += ',';
      append_agreement(out, p.agree[r]);
    }
    out += ',';
    append_agreement(out, lived_minimum(p));
    double closest = std::numeric_limits<double>::infinity(), closest_margin = 0.0, lived_error = -1.0;
    int closest_round = 0;
    const int lived = std::min(p.escape_round, p.logged_rounds);
    for (; next_round < rounds.size() && rounds[next_round].i == p.i && rounds[next_round].j == p.j; ++next_round) {
      const round_detail& d = rounds[next_round];
      double ratio = escape_call_ratio(d, format_double);
      if (ratio < closest) {
        closest = ratio;
        closest_round = d.round;
        closest_margin = d.margin;
      }
      if (d.round < lived) lived_error = std::max(lived_error, z2_relative_error(d, format_double));
    }
    out += ',';
    append_double(out, closest, 4);
    out += ',';
    append_int(out, closest_round);
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      append_int(out, p.format_escape_round[k]);
    }
    append_point_errors(out, errors[point++]);
    out += ',';
    if (lived_error >= 0) append_double(out, lived_error, 4);  // empty: no round lived
    out += ',';
    if (!std::isinf(closest)) append_double(out, closest_margin, 4);  // empty: exact in every round
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), f);
}

// The points where double escapes in another round than the exact value.
void wrong_csv(std::FILE* f, const report_input& in) {
  std::fprintf(f, "i,j,x,y,escape_round,machine_escape_round,line\n");
  for (const point_record& p : wrong_points(in.log.points)) {
    std::fprintf(f, "%d,%d,%s,%s,%d,%d,%ld\n", p.i, p.j, point_x(p.i).c_str(), point_y(p.j).c_str(),
                 p.escape_round, p.machine_escape_round, p.line);
  }
}

// A chart file's header: its columns, comma-separated, and the end of line.
std::string header_line(const char* file) {
  std::string line;
  for (const std::string& name : chart_csv_columns(file)) line += (line.empty() ? "" : ",") + name;
  return line + '\n';
}

void write_header(std::FILE* f, const char* file) { std::fputs(header_line(file).c_str(), f); }

// Points still inside after each round, exact and machine double, and double's
// survivors less the exact ones.
void survivors_csv(std::FILE* f, const report_input& in) {
  survivor_counts s = count_survivors(in.log.points);
  write_header(f, "survivors.csv");
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    std::fprintf(f, "%d,%ld,%ld,%ld\n", r, s.exact[r], s.machine[r], s.machine[r] - s.exact[r]);
  }
}

// An agreement count for a CSV cell: digits, "exact", or empty.
std::string agreement_cell(int digits) {
  std::string s;
  append_agreement(s, digits);
  return s;
}

// Per round: double's points, exact matches, the fewest digits, the 1st and 10th
// percentiles and the median (exact counts as the most), and the mean and the
// most over the inexact ones.
void agreement_csv(std::FILE* f, const report_input& in) {
  write_header(f, "agreement.csv");
  auto a = agreement_by_round(in.log.points);
  const auto& d = in.findings.formats[format_double].by_round;
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    std::fprintf(f, "%d,%ld,%ld,%s,%s,%s,%s,", r, a[r].points, a[r].exact, agreement_cell(d[r].min).c_str(),
                 agreement_cell(d[r].p1).c_str(), agreement_cell(d[r].p10).c_str(),
                 agreement_cell(d[r].median).c_str());
    if (a[r].points == a[r].exact) std::fprintf(f, ",\n");
    else std::fprintf(f, "%.3f,%d\n", a[r].mean, a[r].max);
  }
}

// Double's rounds by agreement digits: 0 to the top class (that many or more),
// then exact.
void histogram_csv(std::FILE* f, const report_input& in) {
  write_header(f, "histogram.csv");
  const auto& h = in.findings.histogram;
  for (int d = 0; d <= top_digit_class; ++d) {
    std::fprintf(f, "%d%s,%ld\n", d, d == top_digit_class ? "+" : "", h[d]);
  }
  std::fprintf(f, "exact,%ld\n", h[top_digit_class + 1]);
}

// Every format's agreement digits per round and over all rounds.
void distribution_csv(std::FILE* f, const report_input& in) {
  write_header(f, "distribution.csv");
  for (int k = 0; k < format_count; ++k) {
    const format_findings& g = in.findings.formats[k];
    auto row = [&](const std::string& round, const digits_distribution& d) {
      std::fprintf(f, "%s,%s,%ld,%ld,%s,%s,%s,%s\n", format_file_names[k], round.c_str(), d.values, d.exact,
                   agreement_cell(d.min).c_str(), agreement_cell(d.p1).c_str(), agreement_cell(d.p10).c_str(),
                   agreement_cell(d.median).c_str());
    };
    for (int r = 0; r < lab::rounds_per_point; ++r) row(std::to_string(r), g.by_round[r]);
    row("all", g.digits);
  }
}

// The escape tests of each format by class of margin / error, one column a format.
void escape_calls_csv(std::FILE* f, const report_input& in) {
  std::string out = header_line("escape_calls.csv");
  for (int c = 0; c < call_classes; ++c) {
    append_int(out, c);
    out += ',';
    if (c == 0) out += "-1";             // below 1, drawn left of 10^0
    else if (c < call_classes - 1) append_int(out, c - 1);
    out += "," + call_class_label(c, false);
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      append_int(out, in.findings.formats[k].calls[c]);
    }
    out += '\n';
  }
  std::fputs(out.c_str(), f);
}

// Each format's closest calls, closest first.
void closest_calls_csv(std::FILE* f, const report_input& in) {
  std::string out = "format,rank,i,j,x,y,round,line,z2_exact_minus_4,z2_error,ratio\n";
  for (int k = 0; k < format_count; ++k) {
    int rank = 0;
    for (const escape_call& c : in.findings.formats[k].closest) {
      out += std::string(format_file_names[k]) + ",";
      for (long v : {static_cast<long>(++rank), static_cast<long>(c.at.i), static_cast<long>(c.at.j)}) {
        append_int(out, v);
        out += ',';
      }
      out += point_x(c.at.i) + "," + point_y(c.at.j) + ",";
      append_int(out, c.at.round);
      out += ',';
      append_int(out, c.at.line);
      for (double v : {c.margin, c.error, c.ratio}) {
        out += ',';
        append_double(out, v, 6);
      }
      out += '\n';
    }
  }
  std::fputs(out.c_str(), f);
}

// Double's worst points by the relative error of |z|², each at its worst round:
// the error, its ulps and digits, the component with the largest relative
// error there, and the points that tie with it ("i j round" joined by "; ").
void worst_points_csv(std::FILE* f, const report_input& in) {
  std::string out = "rank,i,j,x,y,round,digits,line,z2_rel_error,z2_error,z2_ulps,worst_component,"
                    "worst_component_rel_error,also_at\n";
  int rank = 0;
  for (const worst_round& w : in.findings.worst_relative) {
    out += std::to_string(++rank) + "," + std::to_string(w.at.i) + "," + std::to_string(w.at.j) + "," +
           point_x(w.at.i) + "," + point_y(w.at.j) + "," + std::to_string(w.at.round) + "," +
           agreement_cell(w.digits) + "," + std::to_string(w.at.line) + ",";
    append_double(out, w.rel, 6);
    out += ',';
    append_double(out, w.error, 6);
    out += ',';
    append_double(out, w.ulps, 4);
    out += std::string(",") + component_file_names[w.component] + ",";
    append_double(out, w.component_rel, 6);
    out += ',';
    for (std::size_t n = 0; n < w.ties.size(); ++n) {
      out += (n ? "; " : "") + std::to_string(w.ties[n].i) + " " + std::to_string(w.ties[n].j) + " " +
             std::to_string(w.ties[n].round);
    }
    out += '\n';
  }
  std::fputs(out.c_str(), f);
}

// Per round, every format's |z|² error in its own ulps: median and largest.
void ulps_csv(std::FILE* f, const report_input& in) {
  std::string out = header_line("ulps.csv");
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    if (in.findings.errors[format_double].ulps[r].values == 0) continue;
    append_int(out, r);
    for (int k = 0; k < format_count; ++k) {
      const ulps_round& u = in.findings.errors[k].ulps[r];
      out += ',';
      append_double(out, u.median, 4);
      out += ',';
      append_double(out, u.max, 4);
    }
    out += '\n';
  }
  std::fputs(out.c_str(), f);
}

// The inexact rounds of each format by the ratio of c's part of the error to
// the arithmetic's, one column a format.
void split_csv(std::FILE* f, const report_input& in) {
  std::string out = header_line("split.csv");
  for (int c = 0; c < split_classes; ++c) {
    append_int(out, c);
    out += ',';
    if (c > 0 && c < split_classes - 2) append_int(out, c - split_span - 1);
    out += "," + split_class_label(c);
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      append_int(out, in.findings.errors[k].split.classes[c]);
    }
    out += '\n';
  }
  std::fputs(out.c_str(), f);
}

// Each format's running bound and the split: what it certifies, how close the
// errors came to it, and where.
void bound_csv(std::FILE* f, const report_input& in) {
  std::string out = "format,rounds,certified,violations,first_violation,error_over_bound_median,"
                    "error_over_bound_p90,error_over_bound_max,max_at,margin_over_bound_min,min_at,"
                    "inexact_rounds,c_larger_rounds\n";
  auto place = [](const round_place& p) {
    return std::to_string(p.i) + " " + std::to_string(p.j) + " " + std::to_string(p.round);
  };
  for (int k = 0; k < format_count; ++k) {
    const format_errors& e = in.findings.errors[k];
    const bound_findings& b = e.bound;
    out += std::string(format_file_names[k]) + "," + std::to_string(b.rounds) + "," + std::to_string(b.certified) +
           "," + std::to_string(b.violations) + "," + (b.violations ? place(b.first_violation) : "") + ",";
    for (double v : {b.median_ratio, b.p90_ratio, b.max_ratio}) {
      append_double(out, v, 4);
      out += ',';
    }
    out += place(b.max_ratio_at) + ",";
    append_double(out, b.min_margin_ratio, 4);
    out += "," + place(b.min_margin_at) + "," + std::to_string(e.split.inexact) + "," +
           std::to_string(e.split.c_larger) + "\n";
  }
  std::fputs(out.c_str(), f);
}

// Per round: double's errors of the real part, the imaginary part and |z|², and
// the approx cut's error of |z|²: largest absolute, largest and median relative,
// each as log10 (-inf for none).
void components_csv(std::FILE* f, const report_input& in) {
  std::string out = header_line("components.csv");
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    const round_components& c = in.findings.components[r];
    if (c.z2.values == 0) continue;
    append_int(out, r);
    for (const error_sizes* e : {&c.re, &c.im, &c.z2, &c.approx}) {
      out += ',';
      append_int(out, e->values);
      for (double v : {e->max_abs, e->max_rel, e->median_rel}) {
        out += ',';
        append_log10(out, v);
      }
    }
    out += '\n';
  }
  std::fputs(out.c_str(), f);
}

// The rows of rounds.csv for rounds [begin, end).
std::string round_rows(const std::vector<round_detail>& rounds, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t n = begin; n < end; ++n) {
    const round_detail& d = rounds[n];
    for (long v : {static_cast<long>(d.i), static_cast<long>(d.j), static_cast<long>(d.round), d.line}) {
      append_int(out, v);
      out += ',';
    }
    append_double(out, d.z2_exact, 12);
    out += ',';
    append_double(out, d.margin, 6);
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      append_agreement(out, d.agree[k]);
    }
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      if (d.agree[k] != agree_none) append_double(out, d.z2_error[k], 4);
    }
    const std::pair<double, int> parts[] = {
        {d.re_exact, 12}, {d.re_error, 4}, {d.im_exact, 12}, {d.im_error, 4}};
    for (const auto& [v, digits] : parts) {
      out += ',';
      append_double(out, v, digits);
    }
    out += ',';
    if (d.parts_logged) {
      if (d.approx_sign < 0) out += '-';
      out += size_from_log10(d.approx_log10);
    }
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      if (d.agree[k] != agree_none && !std::isnan(d.z2_c_part[k])) append_double(out, d.z2_c_part[k], 6);
    }
    for (int k = 0; k < format_count; ++k) {
      out += ',';
      if (d.agree[k] != agree_none) append_double(out, d.z2_bound[k], 6);
    }
    out += '\n';
  }
  return out;
}

// Every logged round: its exact |z|² and margin, every format's digits and
// error, double's errors of the parts and the approx cut's error. The longest
// table: its rows are formatted in slices on threads of their own, written in
// order.
void rounds_csv(std::FILE* f, const report_input& in) {
  std::string head = "i,j,round,line,z2_exact,z2_exact_minus_4";
  for (const char* name : format_file_names) head += std::string(",agree_") + name;
  for (const char* name : format_file_names) head += std::string(",z2_error_") + name;
  head += ",re_exact,re_error,im_exact,im_error,approx_z2_error";
  for (const char* name : format_file_names) head += std::string(",z2_c_part_") + name;
  for (const char* name : format_file_names) head += std::string(",z2_bound_") + name;
  head += '\n';
  std::fputs(head.c_str(), f);
  const std::vector<round_detail>& rounds = in.log.rounds;
  constexpr std::size_t slices = 8;
  std::vector<std::future<std::string>> parts;
  for (std::size_t s = 0; s < slices; ++s) {
    // A slice without a thread of its own is formatted when its turn to be written comes.
    parts.push_back(std::async(std::launch::async | std::launch::deferred, round_rows, std::cref(rounds),
                               rounds.size() * s / slices, rounds.size() * (s + 1) / slices));
  }
  for (auto& part : parts) {
    std::string rows = part.get();
    std::fwrite(rows.data(), 1, rows.size(), f);
  }
}

// Each format's summary, side by side.
void formats_csv(std::FILE* f, const report_input& in) {
  std::fprintf(f, "format,significand_bits,rounds,exact,min,p1,p10,median,wrong_escapes,closest_ratio\n");
  for (int k = 0; k < format_count; ++k) {
    const format_findings& g = in.findings.formats[k];
    std::string ratio;
    if (!g.closest.empty()) append_double(ratio, g.closest.front().ratio, 6);
    std::fprintf(f, "%s,%d,%ld,%ld,%s,%s,%s,%s,%zu,%s\n", format_file_names[k], format_bits[k], g.digits.values,
                 g.digits.exact, agreement_cell(g.digits.min).c_str(), agreement_cell(g.digits.p1).c_str(),
                 agreement_cell(g.digits.p10).c_str(), agreement_cell(g.digits.median).c_str(), g.wrong.size(),
                 ratio.c_str());
  }
}

// Every point where a format escapes in another round than the exact value.
void format_wrong_csv(std::FILE* f, const report_input& in) {
  std::fprintf(f, "format,i,j,x,y,escape_round,format_escape_round,line\n");
  for (int k = 0; k < format_count; ++k) {
    for (const wrong_escape& w : in.findings.formats[k].wrong) {
      std::fprintf(f, "%s,%d,%d,%s,%s,%d,%d,%ld\n", format_file_names[k], w.i, w.j, point_x(w.i).c_str(),
                   point_y(w.j).c_str(), w.exact_round, w.format_round, w.line);
    }
  }
}

// Per round: mean and largest of the twelve digit-string lengths.
void growth_csv(std::FILE* f, const report_input& in) {
  write_header(f, "growth.csv");
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    const round_length_stats& s = in.log.lengths[r];
    if (s.points == 0) continue;
    std::fprintf(f, "%d,%ld", r, s.points);
    for (int n = 0; n < length_series; ++n) {
      std::fprintf(f, ",%.3f,%d", static_cast<double>(s.sum[n]) / static_cast<double>(s.points), s.max[n]);
    }
    std::fprintf(f, "\n");
  }
}

// The lines of log_zero.txt by where they come from.
void zero_csv(std::FILE* f, const report_input& in) {
  zero_origin z = zero_test_origin(in);
  std::fprintf(f, "source,lines\n");
  std::fprintf(f, "log_zero.txt,%ld\n", in.zero.lines);
  std::fprintf(f, "reference check equalities,%ld\n", z.reference_checks);
  std::fprintf(f, "type comparisons,%ld\n", z.type_comparisons);
  std::fprintf(f, "other,%ld\n", z.other);
}

// The summary facts as item,value.
void summary_csv(std::FILE* f, const report_input& in) {
  std::fprintf(f, "item,value\n");
  for (const summary_fact& fact : summary_facts(in)) {
    std::string quoted;
    for (char c : fact.value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    std::fprintf(f, "%s,\"%s\"\n", fact.key.c_str(), quoted.c_str());
  }
}

using csv_writer = void (*)(std::FILE*, const report_input&);

// Writes each named file with its writer; stops at the first failure.
bool write_files(const std::string& folder, const report_input& in, std::string& error,
                 std::initializer_list<std::pair<const char*, csv_writer>> files) {
  for (const auto& [name, body] : files) {
    if (!write_file(folder, name, error, [&](std::FILE* f) { body(f, in); })) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> chart_csv_columns(const std::string& file) {
  using names = std::vector<std::string>;
  if (file == "survivors.csv") return {"round", "exact_survivors", "machine_survivors", "difference"};
  if (file == "agreement.csv")
    return {"round", "points", "exact", "min", "p1", "p10", "median", "mean_inexact", "max_inexact"};
  if (file == "histogram.csv") return {"digits", "rounds"};
  if (file == "distribution.csv") return {"format", "round", "values", "exact", "min", "p1", "p10", "median"};
  if (file == "escape_calls.csv") {
    names columns = {"class", "log10_lower", "ratio"};
    columns.insert(columns.end(), std::begin(format_file_names), std::end(format_file_names));
    return columns;
  }
  if (file == "components.csv") {
    names columns = {"round"};
    for (const char* part : {"re", "im", "z2", "approx_z2"}) {
      for (const char* col : {"_rounds", "_log10_max_abs", "_log10_max_rel", "_log10_median_rel"}) {
        columns.push_back(std::string(part) + col);
      }
    }
    return columns;
  }
  if (file == "ulps.csv") {
    names columns = {"round"};
    for (const char* name : format_file_names) {
      columns.push_back(std::string(name) + "_median");
      columns.push_back(std::string(name) + "_max");
    }
    return columns;
  }
  if (file == "split.csv") {
    names columns = {"class", "log10_lower", "ratio"};
    columns.insert(columns.end(), std::begin(format_file_names), std::end(format_file_names));
    return columns;
  }
  if (file == "growth.csv") {
    names columns = {"round", "points"};
    for (const char* name : length_series_names) {
      columns.push_back(std::string(name) + "_mean");
      columns.push_back(std::string(name) + "_max");
    }
    return columns;
  }
  return {};
}

int chart_csv_column(const std::string& file, const std::string& name) {
  const std::vector<std::string> columns = chart_csv_columns(file);
  for (std::size_t n = 0; n < columns.size(); ++n) {
    if (columns[n] == name) return static_cast<int>(n) + 1;
  }
  throw std::logic_error(file + " has no column " + name);
}

bool write_rounds_csv(const std::string& folder, const report_input& in, std::string& error) {
  return write_files(folder, in, error, {{"rounds.csv", rounds_csv}});
}

bool write_chart_csv(const std::string& folder, const report_input& in, std::string& error) {
  return write_files(folder, in, error,
                     {{"survivors.csv", survivors_csv}, {"agreement.csv", agreement_csv}, {"growth.csv", growth_csv},
                      {"histogram.csv", histogram_csv}, {"distribution.csv", distribution_csv},
                      {"escape_calls.csv", escape_calls_csv}, {"components.csv", components_csv},
                      {"ulps.csv", ulps_csv}, {"split.csv", split_csv}});
}

bool write_table_csv(const std::string& folder, const report_input& in, std::string& error) {
  return write_files(folder, in, error,
                     {{"points.csv", points_csv}, {"wrong.csv", wrong_csv}, {"zero_tests.csv", zero_csv},
                      {"summary.csv", summary_csv}, {"closest_calls.csv", closest_calls_csv},
                      {"worst_points.csv", worst_points_csv}, {"formats.csv", formats_csv},
                      {"format_wrong.csv", format_wrong_csv}, {"bound.csv", bound_csv}});
}
