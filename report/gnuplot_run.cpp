#include "gnuplot_run.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <vector>

#include "gnuplot_parts.h"
#include "host_resources.h"
#include "output_file.h"
#include "spawn_program.h"

namespace {

std::string first_lines(const std::string& path) {
  std::ifstream in(path);
  std::string line, text;
  for (int n = 0; n < 5 && std::getline(in, line); ++n) text += "\n  " + line;
  return text;
}

// Seconds gnuplot may take: PELLINOR_REPORT_GNUPLOT_SECONDS, 120 unless set.
double gnuplot_seconds() {
  const char* text = std::getenv("PELLINOR_REPORT_GNUPLOT_SECONDS");
  double s = text ? std::atof(text) : 0;
  return s > 0 ? s : 120;
}

// True when `path` is a PNG file: a regular file with the PNG signature.
bool is_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[8] = {};
  return in.read(head, sizeof head) && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
}

// True when every one of `outputs` in `folder` is a PNG file.
bool all_png(const std::string& folder, const std::vector<std::string>& outputs) {
  return std::all_of(outputs.begin(), outputs.end(), [&](const std::string& o) { return is_png(folder + "/" + o); });
}

// A file in memory holding `text`, read from its start: the standard input of
// one gnuplot process, so that its part of a script needs no file in the report
// folder. -1 when it cannot be made.
int text_in_memory(const std::string& text) {
  int fd = ::memfd_create("gnuplot-part", MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// How one gnuplot ended: its pictures drawn, not drawn for a reason of its own
// (a signal, a failure: under a memory limit a gnuplot beside others may fail
// where it would draw alone), or not drawn for a reason that holds whatever
// runs beside it.
enum class gnuplot_outcome { drawn, failed, hopeless };

// What a gnuplot killed or failed under a limit on the address space shares
// with the report: said in the message.
std::string limit_note() {
  long long limit = lab::address_space_limit();
  if (limit < 0) return "";
  return "\n  (it runs under the report's limit on the address space, ulimit -v " + std::to_string(limit / 1024) +
         ": give both more room)";
}

// Runs one gnuplot on `text`, given as its standard input; `name` is the
// script's for the messages. With `error` when it did not draw `outputs`.
gnuplot_outcome run_one(const std::string& folder, const std::string& name, const std::string& text,
                        const std::vector<std::string>& outputs, std::string& error) {
  using o = gnuplot_outcome;
  std::string log = folder + "/" + name + ".log";
  double seconds = gnuplot_seconds();
  int input = text_in_memory(text);
  if (input < 0) {
    error = "the script " + name + ".gp cannot be handed to gnuplot: " + std::string(std::strerror(errno));
    return o::hopeless;
  }
  // gnuplot reads a file named on its command line as a script (it stops at the
  // first error); /dev/stdin is that file here.
  program_end end = run_program_bounded({"gnuplot", "/dev/stdin"}, folder, log, seconds, input);
  ::close(input);
  if (!end.started) {
    error = "gnuplot cannot be started: " + std::string(std::strerror(end.start_error));
    // Short of memory or processes it may start later, alone.
    if (end.start_error == ENOMEM || end.start_error == EAGAIN) {
      error += limit_note();
      return o::failed;
    }
    error += " (install gnuplot: scripts/install-deps.sh run)";
    return o::hopeless;
  }
  if (end.timed_out) {
    char text_seconds[64];
    std::snprintf(text_seconds, sizeof text_seconds, "%g", seconds);
    error = "gnuplot did not finish within " + std::string(text_seconds) + " s (hung?) and was stopped, drawing " +
            name + ".gp; set PELLINOR_REPORT_GNUPLOT_SECONDS for a longer bound";
    return o::hopeless;
  }
  if (end.signal != 0) {
    error = "gnuplot was killed by signal " + std::to_string(end.signal) + " (" + strsignal(end.signal) +
            ") while drawing " + name + ".gp:" + first_lines(log) + limit_note();
    return o::failed;
  }
  // A full disk makes gnuplot fail or leave a picture out: said as such.
  std::string no_room = end.status != 0 || !all_png(folder, outputs) ? no_room_reason(folder) : "";
  if (!no_room.empty()) {
    error = folder + ": gnuplot cannot write " + name + ".gp's pictures: " + no_room;
    return o::hopeless;
  }
  if (end.status != 0) {
    error = "gnuplot failed with status " + std::to_string(end.status) + ":" + first_lines(log) + limit_note();
    return o::failed;
  }
  for (const std::string& chart : outputs) {
    if (!is_png(folder + "/" + chart)) {
      error = "gnuplot exited 0 but did not draw " + chart + ":" + first_lines(log);
      return o::failed;
    }
  }
  return o::drawn;
}

}  // namespace

bool run_gnuplot(const std::string& folder, const std::string& name, const std::string& text, int processes,
                 std::string& error) {
  std::string script = folder + "/" + name + ".gp";
  if (!write_whole_file(script, text, error)) return false;
  std::vector<gnuplot_part> parts = gnuplot_parts(text, processes);
  std::vector<std::string> errors(parts.size());
  std::vector<std::future<gnuplot_outcome>> waits;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    waits.push_back(std::async(std::launch::async | std::launch::deferred, [&, n] {
      return run_one(folder, name, parts[n].script, parts[n].outputs, errors[n]);
    }));
  }
  std::vector<gnuplot_outcome> outcomes;
  for (auto& w : waits) outcomes.push_back(w.get());
  bool ok = true;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    // A part that failed beside others is drawn once more alone.
    if (outcomes[n] == gnuplot_outcome::failed && parts.size() > 1) {
      outcomes[n] = run_one(folder, name, parts[n].script, parts[n].outputs, errors[n]);
    }
    bool drawn = outcomes[n] == gnuplot_outcome::drawn;
    if (!drawn && ok) error = errors[n];
    ok = ok && drawn;
  }
  std::string log = folder + "/" + name + ".log";
  std::ifstream check(log, std::ios::ate);
  if (ok && check && check.tellg() == 0) std::remove(log.c_str());
  return ok;
}
