#include "csv_files.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <functional>

#include "report_stats.h"
#include "summary_facts.h"

namespace {

// Opens folder/name, lets `body` write, closes; false with `error` on failure.
bool write_file(const std::string& folder, const char* name, std::string& error,
                const std::function<void(std::FILE*)>& body) {
  std::string path = folder + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = path + ": cannot be written";
    return false;
  }
  body(f);
  bool ok = !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) error = path + ": write failed";
  return ok;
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

// One row per point; formatted into memory first, as it is the longest table.
void points_csv(std::FILE* f, const report_input& in) {
  std::string out = "i,j,x,y,escape_round,machine_escape_round,logged_rounds,agree_last";
  for (int r = 0; r < rounds_per_point; ++r) out += ",agree_r" + std::to_string(r);
  out += '\n';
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
    for (int r = 0; r < rounds_per_point; ++r) {
      out += ',';
      append_agreement(out, p.agree[r]);
    }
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

// Points still inside after each round, exact and machine double.
void survivors_csv(std::FILE* f, const report_input& in) {
  survivor_counts s = count_survivors(in.log.points);
  std::fprintf(f, "round,exact_survivors,machine_survivors\n");
  for (int r = 0; r < rounds_per_point; ++r) std::fprintf(f, "%d,%ld,%ld\n", r, s.exact[r], s.machine[r]);
}

// Per round: points, exact matches, fewest, mean and most agreeing digits.
void agreement_csv(std::FILE* f, const report_input& in) {
  std::fprintf(f, "round,points,exact,min,mean,max\n");
  auto a = agreement_by_round(in.log.points);
  for (int r = 0; r < rounds_per_point; ++r) {
    if (a[r].points == a[r].exact) {
      std::fprintf(f, "%d,%ld,%ld,,,\n", r, a[r].points, a[r].exact);
    } else {
      std::fprintf(f, "%d,%ld,%ld,%d,%.3f,%d\n", r, a[r].points, a[r].exact, a[r].min, a[r].mean, a[r].max);
    }
  }
}

// Per round: mean and largest of the twelve digit-string lengths.
void growth_csv(std::FILE* f, const report_input& in) {
  std::fprintf(f, "round,points");
  for (const char* name : length_series_names) std::fprintf(f, ",%s_mean,%s_max", name, name);
  std::fprintf(f, "\n");
  for (int r = 0; r < rounds_per_point; ++r) {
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

bool write_chart_csv(const std::string& folder, const report_input& in, std::string& error) {
  return write_files(folder, in, error,
                     {{"survivors.csv", survivors_csv}, {"agreement.csv", agreement_csv}, {"growth.csv", growth_csv}});
}

bool write_table_csv(const std::string& folder, const report_input& in, std::string& error) {
  return write_files(folder, in, error,
                     {{"points.csv", points_csv}, {"wrong.csv", wrong_csv}, {"zero_tests.csv", zero_csv},
                      {"summary.csv", summary_csv}});
}
