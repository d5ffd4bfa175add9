// pellinor-report: the laboratory report of one Pellinor run, or the page of
// a pellinor-study folder.
//   pellinor-report [--jobs N] <run or study folder> [<report folder>]
// Reads log.txt, log_zero.txt and stdout.txt (when saved) of the run folder and
// writes index.html with its pictures and CSV files into <report folder>
// (default <run folder>/report).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "gmp_memory.h"
#include "host_resources.h"
#include "jobs_rule.h"
#include "report_run.h"
#include "standard_descriptors.h"
#include "study_page.h"

namespace {

constexpr const char* usage = "usage: pellinor-report [--jobs N] <run folder> [<report folder>]\n";

// A folder named on the command line, without trailing slashes ("dir/" is
// "dir"; "/" stays).
std::string folder_argument(const char* text) {
  std::string folder = text;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Reads the command line into `o`; false (after one line on standard error)
// for anything it does not define.
bool read_arguments(int argc, char** argv, report_options& o) {
  std::vector<const char*> folders;
  bool options = true;
  for (int n = 1; n < argc; ++n) {
    const char* a = argv[n];
    if (options && std::strcmp(a, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(a, "--jobs") == 0) {
      if (n + 1 == argc) {
        std::fprintf(stderr, "pellinor-report: --jobs without its number; %s", usage);
        return false;
      }
      o.jobs = lab::jobs_from_setting("pellinor-report", "--jobs", argv[++n]);
    } else if (options && a[0] == '-' && a[1] != '\0') {
      std::fprintf(stderr, "pellinor-report: unknown option \"%s\"; %s", a, usage);
      return false;
    } else if (a[0] == '\0') {
      std::fprintf(stderr, "pellinor-report: an empty folder name; %s", usage);
      return false;
    } else {
      folders.push_back(a);
    }
  }
  if (folders.empty() || folders.size() > 2) {
    std::fputs(usage, stderr);
    return false;
  }
  o.run_folder = folder_argument(folders[0]);
  if (folders.size() == 2) o.out_folder = folder_argument(folders[1]);
  return true;
}

// The report on `o.jobs` threads, and when memory runs out on more than one,
// the program again on one, in a fresh address space (what the first try held
// is gone, its scratch folder already removed): each thread holds buffers and a
// stack of its own, and one may fit where many did not.
int report_within_memory(const report_options& o) {
  try {
    if (is_study_folder(o.run_folder)) return run_study_report(o);
    return run_report(o);
  } catch (const std::bad_alloc&) {
    if (o.jobs == 1) throw;
  }
  std::vector<const char*> args{"pellinor-report", "--jobs", "1", "--", o.run_folder.c_str()};
  if (!o.out_folder.empty()) args.push_back(o.out_folder.c_str());
  args.push_back(nullptr);
  ::execv("/proc/self/exe", const_cast<char* const*>(args.data()));
  throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  // Memory that cannot be had ends the report with its own message and status,
  // GMP's and MPFR's included; under a limit on the address space the threads
  // share one malloc arena instead of reserving 64 MB of it each.
  lab::gmp_allocation_throws();
  if (lab::address_space_limit() >= 0) lab::share_one_malloc_arena();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    std::fputs("Writes the report of the run in <run folder> into <report folder> (default: <run folder>/report).\n"
               "--jobs N: threads that read and draw (default: one per processor).\n", stdout);
    return std::fflush(stdout) == 0 ? report_ok : report_bad_input;
  }
  report_options o;
  if (!read_arguments(argc, argv, o)) return report_usage;
  try {
    return report_within_memory(o);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "pellinor-report: out of memory; no report written\n");
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "pellinor-report: %s; no report written\n", e.what());
  }
  return report_bad_input;
}
