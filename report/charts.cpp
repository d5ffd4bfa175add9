#include "charts.h"

#include <cstdio>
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
  int status = run_program({"gnuplot", "charts.gp"}, folder, log, error);
  if (status < 0) {
    error += " (install gnuplot: scripts/install-deps.sh run)";
    return false;
  }
  if (status != 0) {
    error = "gnuplot failed with status " + std::to_string(status) + ":" + first_lines(log);
    return false;
  }
  std::ifstream check(log, std::ios::ate);
  if (check && check.tellg() == 0) std::remove(log.c_str());
  return true;
}
