/*
 * Joins the result folders of a study's shards into one folder that holds the whole study. Each
 * shard's study.json is read first, the shards are matched by parameter hash and sorted by column,
 * and their completeness and coverage are checked. The rows are then read twice by the same
 * reader: once without a sink, only to check them, and once to append them to the new folder.
 * Problems travel as text, where an empty string means success, and those found before the writing
 * starts are gathered so that the user sees them together.
 */
#include "shard_merge.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "json_string.h"
#include "point_row.h"
#include "study_folder.h"
#include "study_rows.h"
#include "study_run.h"

namespace {

void say(const std::string& line) { std::fprintf(stderr, "pellinor-study: %s\n", line.c_str()); }

// The whole of a small file, or empty with `error` set.
std::optional<std::string> read_small_file(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal may interrupt the read before any byte arrives; that is no failure, so the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // The limit is 64 MiB, tested after each append, so the text can pass it by at most one buffer
    // before the file is refused.
    if (text.size() > (64u << 20)) {
      error = "larger than any study.json";
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return text;
}

// A missing member and one that is not a string both come back as "", so a caller cannot tell them
// from a member that is really empty.
std::string text_member(const json_value& v, const char* name) {
  const json_value* m = v.member(name);
  return m && m->kind == json_value::string ? m->text : "";
}

std::string shard_name(const shard_choice& s) { return std::to_string(s.index) + "/" + std::to_string(s.count); }

// The study's parameters as its shard's study.json gives them: the options as
// the user wrote them, applied again, so that study.json's "given" is the same.
std::optional<study_parameters> given_parameters(const json_value& study) {
  const json_value* given = study.member("given");
  if (!given || given->kind != json_value::object) return std::nullopt;
  study_parameters p = default_study_parameters();
  static const std::pair<const char*, const char*> options[] = {
      {"corner", "--corner"}, {"center", "--center"}, {"pitch", "--pitch"},      {"grid", "--grid"},
      {"rounds", "--rounds"}, {"formats", "--formats"}, {"max_bits", "--max-bits"}};
  for (const auto& [key, option] : options) {
    const json_value* v = given->member(key);
    // An option that is absent or null keeps its default value.
    if (!v || v->kind == json_value::null) continue;
    // A value that is not a string, or that the option refuses, voids the whole set: parameters
    // applied in part would describe another study.
    if (v->kind != json_value::string || !apply_study_option(p, option, v->text).empty()) return std::nullopt;
  }
  if (!finish_study_parameters(p).empty()) return std::nullopt;
  return p;
}

// The hash most shards carry (the first of them on a tie): the study they are of.
std::string common_hash(const std::vector<shard_folder>& shards) {
  // The counts are complete before the second loop walks the shards in the order given. Its strict
  // comparison lets the first hash win a tie: for A, B, B, A both count 2, and A is returned.
  std::map<std::string, int> count;
  for (const shard_folder& s : shards) ++count[s.hash];
  std::string best;
  int most = 0;
  for (const shard_folder& s : shards)
    if (count[s.hash] > most) {
      most = count[s.hash];
      best = s.hash;
    }
  return best;
}

// The problems of coverage: every column in exactly one shard.
void check_coverage(shard_check& c) {
  // Sorts c.shards in place, and the caller relies on it: the merge later appends the rows in this
  // order, and the sweep below needs rising first columns to find overlaps and gaps.
  auto& shards = c.shards;
  std::sort(shards.begin(), shards.end(), [](const shard_folder& a, const shard_folder& b) {
    return a.record.columns.first != b.record.columns.first ? a.record.columns.first < b.record.columns.first
                                                            : a.record.columns.end < b.record.columns.end;
  });
  const bool one_count = std::all_of(shards.begin(), shards.end(), [&](const shard_folder& s) {
    return s.record.shard.count == shards.front().record.shard.count;
  });
  // Stays empty when the shards disagree on their count or the count exceeds the width. Gaps are
  // then reported as columns, since no shard number can be given to them.
  std::vector<column_range> plan;
  if (one_count && !shards.empty() && shards.front().record.shard.count <= c.p.width)
    plan = balanced_column_ranges(expected_column_costs(c.p), shards.front().record.shard.count);
  int covered = 0;  // columns [0, covered) are in a shard
  std::vector<column_range> gaps;
  for (std::size_t k = 0; k < shards.size(); ++k) {
    const shard_folder& s = shards[k];
    const column_range r = s.record.columns;
    // Such a shard is reported and left out of the sweep, so `covered` does not advance over its
    // columns.
    if (r.end > c.p.width) {
      c.problems.push_back(s.path + " holds " + columns_text(r) + ", past the study's " +
                           std::to_string(c.p.width) + " columns");
      continue;
    }
    if (r.first < covered) {
      const shard_folder& before = shards[k - 1];
      if (before.record.shard.index == s.record.shard.index && before.record.shard.count == s.record.shard.count)
        c.problems.push_back("shard " + shard_name(s.record.shard) + " is given twice: " + before.path + " and " +
                             s.path);
      else
        c.problems.push_back(before.path + " and " + s.path + " both hold " +
                             columns_text({r.first, std::min(covered, r.end)}));
    } else if (r.first > covered) {
      // With columns [0, 10) covered and the next shard starting at 15, the gap is {10, 15}, the
      // end being exclusive.
      gaps.push_back({covered, r.first});
    }
    // The larger end is kept because a shard may lie inside an earlier one: after [0, 10), the
    // shard [2, 4) must leave covered at 10.
    covered = std::max(covered, r.end);
  }
  if (covered < c.p.width) gaps.push_back({covered, c.p.width});
  if (plan.empty()) {
    for (const column_range& g : gaps) c.problems.push_back("no shard given holds " + columns_text(g));
    return;
  }
  // With one count of shards, a gap is a shard of that count: name it.
  const int count = shards.front().record.shard.count;
  // Shard numbers start at 1 and the plan's entries at 0, hence plan[k - 1].
  for (int k = 1; k <= count; ++k) {
    const bool given = std::any_of(shards.begin(), shards.end(),
                                   [&](const shard_folder& s) { return s.record.shard.index == k; });
    if (!given)
      c.problems.push_back("shard " + std::to_string(k) + "/" + std::to_string(count) + " (" +
                           columns_text(plan[k - 1]) + ") is missing");
  }
}

// Reads the rows of a shard's points.csv and checks that they are its columns'
// points in order, header first; hands each block of rows (a column, or
// rows_per_block rows of a tall one) to `sink` when given.
class shard_rows_reader {
 public:
  // Both arguments are kept by reference, so they must outlive the reader.
  shard_rows_reader(const study_parameters& p, const shard_folder& s) : p_(p), s_(s) {}

  // Returns the first problem, or "" when the file holds exactly the expected points. The position
  // (i_, j_) is the next point due: it starts at the shard's first column, row 0, and take_row
  // moves it on. A null sink makes this a pure check in which no row is kept. A sink's own error
  // text ends the reading and is returned as it is.
  std::string read(const std::function<std::string(const std::string&)>& sink) {
    const std::string path = s_.path + "/points.csv";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read " + path + ": " + std::strerror(errno);
    header_ = points_header(p_);
    i_ = s_.record.columns.first;
    j_ = 0;
    std::string problem, line, block;
    char buffer[1 << 16];
    bool header_seen = false;
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      // Whole lines are taken as they complete; a line's start may lie in an earlier read.
      const char* at = buffer;
      const char* const end = buffer + n;
      while (at < end && problem.empty()) {
        const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        // `line` outlives the buffer: a row split over two reads is joined here, and is handled
        // only once its newline has come.
        line.append(at, newline ? newline + 1 : end);
        if (!newline) break;
        at = newline + 1;
        if (!header_seen) {
          header_seen = true;
          // The comparison includes the newline, as `line` keeps it. An equal header shows that
          // the columns are those of this study's formats and order.
          if (line != header_) problem = path + " does not begin with this study's header";
        } else {
          problem = take_row(line, block, sink);
        }
        line.clear();
      }
      // Leaves by break and not by return, so that the descriptor is closed below on this path
      // too.
      if (!problem.empty()) break;
    }
    ::close(fd);
    // Text left over at the end of the file is a row that never got its newline.
    if (problem.empty() && !line.empty()) problem = path + " ends in the middle of a row";
    // Catches a file that ends cleanly between two rows but too soon. An empty file is caught here
    // as well, since i_ still stands at the first column.
    if (problem.empty() && i_ != s_.record.columns.end)
      problem = path + " stops at point (" + std::to_string(i_) + ", " + std::to_string(j_) +
                "): the shard is cut short";
    if (problem.empty() && !block.empty() && sink) problem = sink(block);
    return problem;
  }

 private:
  // Checks one whole row against the point due, adds it to the block and moves the position on.
  // Only the two leading indices are compared; the rest of the row is passed on as it stands.
  std::string take_row(const std::string& line, std::string& block,
                       const std::function<std::string(const std::string&)>& sink) {
    // The closing comma matters: without it, a due point 12,3 would also accept a row that begins
    // 12,34.
    const std::string expected = std::to_string(i_) + "," + std::to_string(j_) + ",";
    // The column test comes first, so that rows beyond the shard's last column are refused
    // whatever they say.
    if (i_ >= s_.record.columns.end || line.compare(0, expected.size(), expected) != 0)
      return s_.path + "/points.csv: a row where point (" + std::to_string(i_) + ", " + std::to_string(j_) +
             ") belongs";
    if (sink) block += line;
    // j_ already counts this row here. With a height of 10 and blocks of 4 rows, the sink would
    // get 4, 4 and 2 rows, so a block never spans two columns and its size stays bounded.
    if (++j_ == p_.height || j_ % rows_per_block == 0) {
      if (sink && !block.empty()) {
        const std::string problem = sink(block);
        if (!problem.empty()) return problem;
      }
      block.clear();
    }
    if (j_ == p_.height) {
      j_ = 0;
      ++i_;
    }
    return "";
  }

  const study_parameters& p_;
  const shard_folder& s_;
  std::string header_;
  int i_ = 0, j_ = 0;
};

std::string fixed3(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

// Gives 0 when the shard has no timing.json or the member is absent: lost timings do not stop a
// merge.
double timing_number(const shard_folder& s, const char* name) {
  const json_value* v = s.timing ? s.timing->member(name) : nullptr;
  return v ? v->as_number() : 0;
}

// The merged timing.json: the shards' times added up, and each shard's own.
std::string merged_timing(const shard_check& c, double merge_seconds) {
  // These are sums over the shards and not elapsed time: two shards that ran side by side for 100
  // seconds each give a wall time of 200.
  double wall = 0, cpu = 0;
  std::string list;
  for (const shard_folder& s : c.shards) {
    wall += timing_number(s, "wall_seconds");
    cpu += timing_number(s, "cpu_seconds");
    const std::string host = s.timing ? text_member(*s.timing, "host") : "";
    list += std::string(list.empty() ? "" : ",\n") + "    {\"shard\": " + json_string(shard_name(s.record.shard)) +
            ", \"first_column\": " + std::to_string(s.record.columns.first) +
            ", \"end_column\": " + std::to_string(s.record.columns.end) + ", \"host\": " +
            (host.empty() ? std::string("null") : json_string(host)) +
            ", \"wall_seconds\": " + fixed3(timing_number(s, "wall_seconds")) +
            ", \"cpu_seconds\": " + fixed3(timing_number(s, "cpu_seconds")) +
            ", \"jobs\": " + std::to_string(static_cast<int>(timing_number(s, "jobs"))) + "}";
  }
  return "{\n  \"wall_seconds\": " + fixed3(wall) + ",\n  \"cpu_seconds\": " + fixed3(cpu) +
         ",\n  \"rows\": " + std::to_string(c.p.points()) + ",\n  \"merge_seconds\": " + fixed3(merge_seconds) +
         ",\n  \"shards\": [\n" + list + "\n  ]\n}\n";
}

}  // namespace

// Turns a half-open range into an inclusive one for the reader: {3, 4} becomes "column 3" and {3,
// 7} becomes "columns 3 to 6".
std::string columns_text(const column_range& r) {
  if (r.end - r.first == 1) return "column " + std::to_string(r.first);
  return "columns " + std::to_string(r.first) + " to " + std::to_string(r.end - 1);
}

// Sets `problem` just when it returns nothing. An incomplete shard is still returned, with
// complete, rows and stopped filled in, so that check_shards can say how far it got.
std::optional<shard_folder> read_shard_folder(const std::string& path, std::string& problem) {
  std::string error;
  const auto text = read_small_file(path + "/study.json", error);
  if (!text) {
    problem = path + " holds no readable study.json (" + error + "): the shard never started";
    return std::nullopt;
  }
  shard_folder s;
  s.path = path;
  s.study = parse_json(*text);
  if (!s.study || s.study->kind != json_value::object) {
    problem = path + "/study.json is cut short or not a study's";
    return std::nullopt;
  }
  const auto record = read_shard_record(*s.study);
  if (!record) {
    problem = path + " is a whole study, not a shard of one";
    return std::nullopt;
  }
  s.record = *record;
  s.hash = text_member(*s.study, "parameters_hash");
  const json_value* complete = s.study->member("complete");
  // Only a true boolean counts; an absent member or one of another kind leaves the shard
  // incomplete.
  s.complete = complete && complete->kind == json_value::boolean && complete->truth;
  const json_value* rows = s.study->member("rows");
  s.rows = rows ? static_cast<long long>(rows->as_number()) : 0;
  s.stopped = text_member(*s.study, "stopped");
  // Timings are optional: a failed read leaves them unset and is not reported.
  if (const auto timing = read_small_file(path + "/timing.json", error)) s.timing = parse_json(*timing);
  return s;
}

// Collects problems instead of stopping at the first, so that one run names as many bad shards as
// it can. The result's p is filled in only once the parameters have matched the common hash; on
// the earlier returns shards is empty, so nothing is read by it.
shard_check check_shards(const std::vector<std::string>& paths) {
  shard_check c;
  for (const std::string& path : paths) {
    std::string problem;
    auto s = read_shard_folder(path, problem);
    if (s) c.shards.push_back(std::move(*s));
    else c.problems.push_back(problem);
  }
  if (c.shards.empty()) {
    if (c.problems.empty()) c.problems.push_back("no shard given");
    return c;
  }
  const std::string hash = common_hash(c.shards);
  std::vector<shard_folder> ours;
  for (shard_folder& s : c.shards) {
    if (s.hash != hash)
      c.problems.push_back(s.path + " belongs to another study (parameters " + s.hash + ", the others' " + hash + ")");
    else
      ours.push_back(std::move(s));
  }
  // Never empty here, because the common hash was taken from one of these shards; front() below
  // depends on that.
  c.shards = std::move(ours);
  const auto p = given_parameters(*c.shards.front().study);
  // The parameters are rebuilt from one shard and hashed again. One is enough, since the shards
  // kept all carry the same hash.
  if (!p || parameters_hash(*p) != hash) {
    c.problems.push_back(c.shards.front().path + "/study.json does not give the parameters its hash names");
    c.shards.clear();
    return c;
  }
  c.p = *p;
  for (const shard_folder& s : c.shards) {
    // Widened before the multiplication, so that a large grid does not overflow int. A shard of
    // columns [50, 100) at height 1000 must have 50000 rows, and both its row count and its sums
    // have to agree.
    const long long rows = static_cast<long long>(s.record.columns.end - s.record.columns.first) * c.p.height;
    if (!s.complete || s.rows != rows || s.record.sums.points != rows)
      c.problems.push_back(s.path + " (shard " + shard_name(s.record.shard) + ") is incomplete: " +
                           std::to_string(s.rows) + " of " + std::to_string(rows) + " rows" +
                           (s.stopped.empty() ? "" : ", " + s.stopped));
  }
  check_coverage(c);
  return c;
}

// Returns 0 on success, 2 for wrong usage, merge_refused when a check fails before any writing,
// and 74 when opening, reading or writing fails after that.
int run_merge(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[0].empty() || args[0][0] == '-') {
    say("usage: pellinor-study merge OUT SHARD... (OUT a new or empty folder)");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  shard_check c = check_shards(std::vector<std::string>(args.begin() + 1, args.end()));
  // Every row is read before anything is written, so that a shard cut short or
  // damaged is named while OUT is still untouched.
  for (const shard_folder& s : c.shards) {
    // With a problem already known the merge is refused anyway, and c.p may be unset, so no rows
    // are read.
    if (!c.problems.empty()) break;
    const std::string problem = shard_rows_reader(c.p, s).read(nullptr);
    if (!problem.empty()) c.problems.push_back(problem);
  }
  if (!c.problems.empty()) {
    for (const std::string& problem : c.problems) say(problem);
    say("nothing written");
    return merge_refused;
  }
  study_summary summary;
  for (const shard_folder& s : c.shards) summary.add(s.record.sums);
  run_state state;
  study_folder folder;
  std::string problem = folder.open(args[0]);
  // Written first with an empty summary, and again with the real one only after the last row has
  // been appended.
  if (problem.empty()) problem = folder.write_file("study.json", study_json(c.p, study_summary{}, state));
  if (problem.empty()) problem = folder.append_points(points_header(c.p));
  for (const shard_folder& s : c.shards) {
    if (!problem.empty()) break;
    // The rows are checked again as they are copied, so a points.csv that lost rows since the
    // first pass still stops the merge.
    problem = shard_rows_reader(c.p, s).read([&](const std::string& block) { return folder.append_points(block); });
  }
  if (!problem.empty()) {
    say(problem);
    return 74;
  }
  // Set only here, once each shard's rows have been appended without a problem.
  state.complete = true;
  state.rows = summary.points;
  state.columns = c.p.width;
  problem = folder.write_file("study.json", study_json(c.p, summary, state));
  // Covers both passes over the rows and the writing of study.json, but not that of timing.json,
  // which has to contain the number.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (problem.empty()) problem = folder.write_file("timing.json", merged_timing(c, seconds));
  if (!problem.empty()) {
    say(problem);
    return 74;
  }
  std::printf("pellinor-study: %zu shards merged: %lld points in %s\n", c.shards.size(), summary.points,
              args[0].c_str());
  return 0;
}
