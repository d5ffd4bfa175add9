#include "report_run.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>

#include "charts.h"
#include "csv_files.h"
#include "host_resources.h"
#include "html_page.h"
#include "log_scan.h"
#include "map_figures.h"
#include "maps.h"
#include "report_input.h"
#include "report_stats.h"
#include "scratch_folder.h"
#include "run_files_agree.h"
#include "side_files.h"
#include "stop_signals.h"

namespace {

void print_fault(const input_fault& f) {
  if (f.where.line > 0) {
    std::fprintf(stderr, "pellinor-report: %s:%ld: %s\n", f.where.file.c_str(), f.where.line, f.where.text.c_str());
  } else {
    std::fprintf(stderr, "pellinor-report: %s: %s\n", f.where.file.c_str(), f.where.text.c_str());
  }
}

// Reads the three files, log.txt on `jobs` threads and the other two beside it.
bool read_run(const report_options& o, int jobs, report_input& in) {
  std::error_code ec;
  in.run_folder = std::filesystem::weakly_canonical(o.run_folder, ec).string();
  if (ec) in.run_folder = o.run_folder;
  input_fault zero_fault, out_fault, log_fault, ending_fault, agree_fault;
  auto side = std::async(std::launch::async | std::launch::deferred, [&] {
    in.zero = scan_zero_log(o.run_folder + "/log_zero.txt", zero_fault);
    in.out = scan_stdout(o.run_folder + "/stdout.txt", out_fault);
    in.ending = scan_ending(o.run_folder, ending_fault);
  });
  const std::string log_path = o.run_folder + "/log.txt";
  in.log = scan_log(log_path, jobs, log_fault);
  side.get();
  // A run that could not write its log may have left none, or an empty one.
  if (log_fault.failed && !ending_fault.failed && output_may_be_short(in.ending, output_log) &&
      (!std::filesystem::exists(std::filesystem::symlink_status(log_path, ec)) ||
       (std::filesystem::is_regular_file(std::filesystem::symlink_status(log_path, ec)) && in.log.bytes == 0))) {
    log_fault = {};
    in.log = {};
  }
  for (const input_fault* f : {&log_fault, &zero_fault, &out_fault, &ending_fault}) {
    if (f->failed) {
      print_fault(*f);
      return false;
    }
  }
  if (!in.zero.present && in.log.checks > 0 && !output_may_be_short(in.ending, output_zero)) {
    print_fault({true, {o.run_folder + "/log_zero.txt", 0, "missing: log.txt has reference checks, "
                                                          "so the run wrote zero tests"}});
    return false;
  }
  if (!run_files_agree(in, agree_fault)) {
    print_fault(agree_fault);
    return false;
  }
  in.points_lost = points_lost_from_log(in);
  return true;
}

// A part of the report written on a thread of its own, with its error text.
struct part_result {
  bool ok = true;
  std::string error;
};

// The part is handed to std::async as an lvalue, so that it is copied: when no
// thread can be had, libstdc++ builds the deferred task from the same argument
// that the failed thread's task was moved from (a moved-from shared_future in
// it would have no state left when waited for).
template <typename F>
std::future<part_result> write_part(F body) {
  auto part = [body] {
    part_result r;
    r.ok = body(r.error);
    return r;
  };
  return std::async(std::launch::async | std::launch::deferred, part);
}

// Writes the maps and their figures (with `marks`, once they are worked out)
// into `folder` (on up to `jobs` gnuplot processes): they need the log alone,
// so they are begun while the run's findings are worked out.
std::future<part_result> write_map_part(const std::string& folder, const report_input& in,
                                        std::shared_future<map_marks> marks, int jobs) {
  bool figures = !in.log.points.empty();
  return write_part([&folder, &in, marks, figures, jobs](std::string& e) {
    return write_maps(folder, in.log, e) && (!figures || draw_map_figures(folder, in.log, marks.get(), jobs, e));
  });
}

// Writes every other file of the report into `folder`: the charts' numbers
// first, then gnuplot (up to `jobs` processes) and the tables side by side,
// and, once `maps` is done too, the page, which embeds the pictures.
bool write_report(const std::string& folder, const report_input& in, int jobs, std::future<part_result>& maps,
                  std::string& error) {
  bool charts = !in.log.points.empty();
  std::vector<std::future<part_result>> parts;
  bool ok = write_chart_csv(folder, in, error);
  if (ok) {
    chart_choices choices;
    survivor_counts survivors = count_survivors(in.log.points);
    choices.survivors_differ = survivors.exact != survivors.machine;
    for (const round_components& c : in.findings.components) {
      choices.any_cut = choices.any_cut || !std::isinf(c.approx.max_abs);
    }
    if (charts) {
      parts.push_back(write_part([&folder, choices, jobs](std::string& e) { return draw_charts(folder, choices, jobs, e); }));
    }
    parts.push_back(write_part([&](std::string& e) { return write_table_csv(folder, in, e); }));
    parts.push_back(write_part([&](std::string& e) { return write_rounds_csv(folder, in, e); }));
  }
  parts.push_back(std::move(maps));
  for (auto& part : parts) {
    part_result r = part.get();
    if (!r.ok && ok) error = r.error;
    ok = ok && r.ok;
  }
  return ok && write_html_page(folder, in, charts, error);
}

}  // namespace

int run_report(const report_options& o) {
  handle_stop_signals();
  const int jobs = o.jobs > 0 ? o.jobs : lab::processors_available();
  std::error_code ec;
  if (!std::filesystem::is_directory(o.run_folder, ec)) {
    print_fault({true, {o.run_folder, 0, "no such run folder (make run leaves one under out/)"}});
    return report_bad_input;
  }
  std::string out = o.out_folder.empty() ? o.run_folder + "/report" : o.out_folder;
  std::string refusal = report_folder_refusal(o.run_folder, out);
  if (!refusal.empty()) {
    std::fprintf(stderr, "pellinor-report: %s\n", refusal.c_str());
    return report_bad_input;
  }
  report_input in;
  if (!read_run(o, jobs, in)) return report_bad_input;
  scratch_folder scratch(out);
  std::string error;
  if (!scratch.ok()) {
    std::fprintf(stderr, "pellinor-report: %s\n", scratch.error().c_str());
    return report_bad_input;
  }
  std::string folder = scratch.path();
  std::shared_future<map_marks> marks =
      std::async(std::launch::async | std::launch::deferred, [&in] { return all_map_marks(in.log); }).share();
  std::future<part_result> maps = write_map_part(folder, in, marks, jobs);
  in.findings = analyse_run(in.log);
  in.marks = marks.get();
  if (!write_report(folder, in, jobs, maps, error)) {
    std::fprintf(stderr, "pellinor-report: %s\n", error.c_str());
    return report_bad_input;
  }
  if (!scratch.commit()) {
    std::fprintf(stderr, "pellinor-report: %s\n", scratch.error().c_str());
    return report_bad_input;
  }
  if (in.log.cut_off) {
    std::fprintf(stderr, "pellinor-report: %s/log.txt:%ld: the log ends inside point %s (a cut-off run); "
                 "partial report of the %zu complete points in %s/index.html\n",
                 o.run_folder.c_str(), in.log.cut_off_line, in.log.cut_off_point.c_str(),
                 in.log.points.size(), out.c_str());
    return report_partial;
  }
  if (in.points_lost > 0) {
    std::fprintf(stderr, "pellinor-report: %s/log.txt lacks the last %ld of the points the run computed (%s); "
                 "partial report of its %zu points in %s/index.html\n",
                 o.run_folder.c_str(), in.points_lost, in.ending.failures.empty() ? "it could not be written whole"
                                                                                   : in.ending.failures.c_str(),
                 in.log.points.size(), out.c_str());
    return report_partial;
  }
  std::string shown = std::filesystem::weakly_canonical(out, ec).string();
  std::printf("Report of %zu points: %s/index.html\n", in.log.points.size(), (ec ? out : shown).c_str());
  return report_ok;
}
