#include "log_scan.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "host_resources.h"
#include "input_file.h"
#include "line_reader.h"
#include "log_chunk.h"

namespace {

// Stretches are at least this long, so that short logs stay on one thread.
constexpr std::uint64_t min_stretch = 1u << 20;
// Stretches per reading thread: the points that take long cluster in a few
// columns, and small stretches keep every thread busy to the end.
constexpr std::uint64_t stretches_per_job = 32;
constexpr std::string_view point_prefix = "(i,j)(";

// True for a point line, "(i,j)(i j)": the places where the log splits.
bool is_point_line(std::string_view line) { return line.substr(0, point_prefix.size()) == point_prefix; }

// Reads the stretch whose points start at offsets in [begin, end): it starts at
// the first point line at or after begin (offset 0 starts at the file's start)
// and goes on past end to finish its last point. The reader and the scratch
// are the calling thread's, reused from stretch to stretch.
void scan_stretch(int fd, std::uint64_t begin, std::uint64_t end, const char* file, line_reader& reader,
                  check_scratch& scratch, std::atomic<long>& points_total, chunk_result& out) {
  reader.restart(begin);
  std::string_view line;
  bool have = false;
  if (begin > 0) {
    char before = 0;
    if (::pread(fd, &before, 1, static_cast<off_t>(begin - 1)) != 1) before = 0;
    if (before != '\n') reader.next(line);  // the rest of a line begun earlier
    while ((have = reader.next(line)) && !is_point_line(line)) {
    }
    // A line too long before the first point is the earlier stretch's to report.
    if (reader.too_long()) return;
  } else {
    have = reader.next(line);
  }
  chunk_parser parser(file, begin == 0, out, scratch, points_total);
  for (; have; have = reader.next(line)) {
    if (reader.line_offset() >= end && is_point_line(line)) {
      parser.end_of_stretch();
      return;
    }
    if (!parser.line(line, reader.terminated())) return;
  }
  if (reader.too_long()) {
    out.fault = line_too_long(file, out.lines + 1);
    return;
  }
  if (reader.io_failed()) {
    out.fault = {true, {file, out.lines, std::string("read failed: ") + std::strerror(errno)}};
    return;
  }
  parser.end_of_file();
}

// Turns the line numbers of a stretch's items into the file's.
template <typename T>
void add_line_base(std::vector<T>& items, long base) {
  for (T& item : items) item.line += base;
}

// Joins the stretches in file order, turning their line numbers into the file's.
log_summary join(std::vector<chunk_result>& chunks, input_fault& fault) {
  log_summary sum;
  long base = 0;
  std::vector<long> headers;
  std::size_t points = 0, rounds = 0;
  for (const chunk_result& c : chunks) {
    points += c.points.size();
    rounds += c.rounds.size();
  }
  sum.points.reserve(points);
  sum.rounds.reserve(rounds);
  // Some 40 MB of fresh pages filled at once: huge ones halve the copy's time.
  lab::prefer_huge_pages(sum.points.data(), points * sizeof(point_record));
  lab::prefer_huge_pages(sum.rounds.data(), rounds * sizeof(round_detail));
  for (chunk_result& c : chunks) {
    if (c.fault.failed && !fault.failed) {
      fault = c.fault;
      fault.where.line += base;
      if (c.fault_names_line > 0) fault.where.text += std::to_string(c.fault_names_line + base) + c.fault_tail;
    }
    add_line_base(c.points, base);
    add_line_base(c.notes, base);
    add_line_base(c.rounds, base);
    sum.points.insert(sum.points.end(), c.points.begin(), c.points.end());
    sum.rounds.insert(sum.rounds.end(), c.rounds.begin(), c.rounds.end());
    // Each stretch's records go as soon as they are copied: the join holds the
    // log's records about once, not twice.
    std::vector<point_record>().swap(c.points);
    std::vector<round_detail>().swap(c.rounds);
    for (source_note& n : c.notes) {
      if (sum.notes.size() < notes_kept) sum.notes.push_back(std::move(n));
    }
    sum.notes_total += c.notes_total;
    for (long h : c.headers) headers.push_back(h + base);
    for (int r = 0; r < lab::rounds_per_point; ++r) {
      round_length_stats& s = sum.lengths[r];
      s.points += c.lengths[r].points;
      for (int n = 0; n < length_series; ++n) {
        s.sum[n] += c.lengths[r].sum[n];
        s.max[n] = std::max(s.max[n], c.lengths[r].max[n]);
      }
    }
    sum.checks += c.checks;
    sum.machine_lines += c.machine_lines;
    if (c.cut_off) {
      sum.cut_off = true;
      sum.cut_off_line = c.cut_off_line + base;
      sum.cut_off_point = c.cut_off_point;
    }
    if (c.failed_check_code) sum.failed_check_code = c.failed_check_code;
    base += c.lines;
  }
  sum.lines = base;
  if (!fault.failed && headers.size() > 1) {
    fault = {true, {"", headers[1], "holds more than one run (the next begins here): "
                                    "give each run a folder of its own"}};
  }
  return sum;
}

// A point computed twice is a fault: the grid holds each point once.
void check_unique(const log_summary& sum, const std::string& path, input_fault& fault) {
  std::vector<long> seen(static_cast<std::size_t>(lab::grid_width) * lab::grid_height, 0);
  for (const point_record& p : sum.points) {
    long& at = seen[static_cast<std::size_t>(p.i) * lab::grid_height + p.j];
    if (at != 0 && !fault.failed) {
      fault = {true, {path, p.line, "point (" + std::to_string(p.i) + "," + std::to_string(p.j) +
                                        ") again, first at line " + std::to_string(at)}};
    }
    at = p.line;
  }
}

}  // namespace

log_summary scan_log(const std::string& path, int jobs, input_fault& fault) {
  input_file file(path, false, fault);
  if (!file.open()) return {};
  int fd = file.fd();
  std::uint64_t size = file.size();
  jobs = std::max(1, jobs);
  std::uint64_t count = std::max<std::uint64_t>(
      1, std::min<std::uint64_t>(static_cast<std::uint64_t>(jobs) * stretches_per_job, size / min_stretch));
  std::vector<chunk_result> chunks(count);
  std::atomic<std::uint64_t> next{0};
  std::atomic<long> points_total{0};
  std::atomic<bool> out_of_memory{false};
  auto worker = [&] {
    std::uint64_t c = next.fetch_add(1);
    if (c >= count) return;
    try {
      line_reader reader(fd, 0, size);
      check_scratch scratch;
      for (; c < count; c = next.fetch_add(1)) {
        scan_stretch(fd, size * c / count, size * (c + 1) / count, path.c_str(), reader, scratch, points_total,
                     chunks[c]);
      }
    } catch (const std::bad_alloc&) {
      chunks[c].fault = {true, {path, 0, "out of memory while reading it"}};
      out_of_memory = true;
    }
  };
  std::vector<std::thread> threads;
  int thread_count = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(jobs), count));
  for (int t = 1; t < thread_count; ++t) {
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // fewer threads read the same stretches
    }
  }
  worker();
  for (std::thread& t : threads) t.join();
  if (out_of_memory && jobs > 1) {
    // Each thread holds its own buffers: one thread may fit where many did not.
    chunks.clear();
    chunks.shrink_to_fit();
    return scan_log(path, 1, fault);
  }
  log_summary sum = join(chunks, fault);
  if (fault.failed && fault.where.file.empty()) fault.where.file = path;
  sum.bytes = size;
  if (!fault.failed) check_unique(sum, path, fault);
  if (!fault.failed && size > 0 && sum.lines > 0 && sum.points.empty() && !sum.cut_off &&
      chunks[0].headers.empty()) {
    fault = {true, {path, 1, "not a Pellinor log"}};
  }
  if (!fault.failed && size == 0) fault = {true, {path, 0, "is empty"}};
  return sum;
}
