#include "charts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "spawn_program.h"

namespace {

// One script for all charts. Only the fixed file names of the report folder
// appear in it; gnuplot runs inside that folder.
const char* const chart_script = R"(# Charts of the Pellinor report; run in the report folder: gnuplot charts.gp
set terminal pngcairo size 900,480 font "Sans,11"
set datafile separator ","
set datafile columnheaders
set grid
set xrange [-0.5:9.5]
set xtics 1
set xlabel "round"

set output "survivors.png"
set title "Points still inside after each round"
set ylabel "points"
set yrange [0:*]
set key top right
plot "survivors.csv" using 1:2 with linespoints lw 2 pt 7 title "exact", \
     "" using 1:3 with linespoints lw 2 pt 6 dt 2 title "machine double"

set output "agreement.png"
set title "Digits on which machine double's z^2 agrees with the exact value"
set ylabel "significant decimal digits"
set yrange [0:20]
set key bottom left
plot "agreement.csv" using 1:6 with linespoints lw 2 pt 7 title "most", \
     "" using 1:5 with linespoints lw 2 pt 5 title "mean", \
     "" using 1:4 with linespoints lw 2 pt 9 title "fewest"

set output "growth.png"
set terminal pngcairo size 1000,480 font "Sans,11"
set logscale y 10
set yrange [1:*]
set ylabel "digit-string length"
set key top left
set multiplot layout 1,2 title "Length of the exact values and of their approx cuts"
set title "my_floatI" noenhanced
plot "growth.csv" using 1:8 with linespoints lw 2 pt 7 lc rgb "#1b5e20" title "z^2 largest", \
     "" using 1:7 with linespoints lw 2 pt 6 lc rgb "#66bb6a" title "z^2 mean", \
     "" using 1:4 with linespoints lw 2 pt 5 lc rgb "#1565c0" title "real largest", \
     "" using 1:14 with linespoints lw 2 pt 9 dt 2 lc rgb "#c62828" title "approx z^2 largest", \
     "" using 1:10 with linespoints lw 2 pt 11 dt 2 lc rgb "#ef6c00" title "approx real largest"
set title "my_floatII" noenhanced
plot "growth.csv" using 1:20 with linespoints lw 2 pt 7 lc rgb "#1b5e20" title "z^2 largest", \
     "" using 1:19 with linespoints lw 2 pt 6 lc rgb "#66bb6a" title "z^2 mean", \
     "" using 1:16 with linespoints lw 2 pt 5 lc rgb "#1565c0" title "real largest", \
     "" using 1:26 with linespoints lw 2 pt 9 dt 2 lc rgb "#c62828" title "approx z^2 largest", \
     "" using 1:22 with linespoints lw 2 pt 11 dt 2 lc rgb "#ef6c00" title "approx real largest"
unset multiplot
)";

std::string first_lines(const std::string& path) {
  std::ifstream in(path);
  std::string line, text;
  for (int n = 0; n < 5 && std::getline(in, line); ++n) text += "\n  " + line;
  return text;
}

// The charts the script draws, each checked afterwards.
const char* const chart_files[] = {"survivors.png", "agreement.png", "growth.png"};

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

}  // namespace

bool draw_charts(const std::string& folder, std::string& error) {
  std::string script = folder + "/charts.gp";
  std::FILE* f = std::fopen(script.c_str(), "w");
  bool written = f && std::fputs(chart_script, f) >= 0;
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    error = script + ": cannot be written";
    return false;
  }
  std::string log = folder + "/charts.log";
  double seconds = gnuplot_seconds();
  program_end end = run_program_bounded({"gnuplot", "charts.gp"}, folder, log, seconds);
  if (!end.started) {
    error = "gnuplot cannot be started: " + std::string(std::strerror(end.start_error)) +
            " (install gnuplot: scripts/install-deps.sh run)";
    return false;
  }
  if (end.timed_out) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", seconds);
    error = "gnuplot did not finish within " + std::string(text) +
            " s (hung?) and was stopped; set PELLINOR_REPORT_GNUPLOT_SECONDS for a longer bound";
    return false;
  }
  if (end.signal != 0) {
    error = "gnuplot was killed by signal " + std::to_string(end.signal) + " (" + strsignal(end.signal) +
            ") while drawing the charts:" + first_lines(log);
    return false;
  }
  if (end.status != 0) {
    error = "gnuplot failed with status " + std::to_string(end.status) + ":" + first_lines(log);
    return false;
  }
  for (const char* chart : chart_files) {
    if (!is_png(folder + "/" + chart)) {
      error = "gnuplot exited 0 but did not draw " + std::string(chart) + ":" + first_lines(log);
      return false;
    }
  }
  std::ifstream check(log, std::ios::ate);
  if (check && check.tellg() == 0) std::remove(log.c_str());
  return true;
}
