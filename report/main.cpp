// pellinor-report: the laboratory report of one Pellinor run, or the page of
// a pellinor-study folder.
//   pellinor-report [--jobs N] <run or study folder> [<report folder>]
// Reads log.txt, log_zero.txt and stdout.txt (when saved) of the run folder and
// writes index.html with its pictures and CSV files into <report folder>
// (default <run folder>/report).
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "jobs_rule.h"
#include "report_run.h"
#include "standard_descriptors.h"
#include "study_page.h"

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  report_options o;
  int n = 1;
  if (n + 1 < argc && std::strcmp(argv[n], "--jobs") == 0) {
    o.jobs = lab::jobs_from_setting("pellinor-report", "--jobs", argv[n + 1]);
    n += 2;
  }
  if (argc - n < 1 || argc - n > 2) {
    std::fprintf(stderr, "usage: %s [--jobs N] <run folder> [<report folder>]\n", argv[0]);
    return report_usage;
  }
  o.run_folder = argv[n];
  if (argc - n == 2) o.out_folder = argv[n + 1];
  try {
    if (is_study_folder(o.run_folder)) return run_study_report(o);
    return run_report(o);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "pellinor-report: out of memory; no report written\n");
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "pellinor-report: %s; no report written\n", e.what());
  }
  return report_bad_input;
}
