/*
 * Builds one gnuplot script out of fixed text fragments and has gnuplot run it in the report
 * folder. The choices decide which fragments go in: curves or a note for the approx panel, and the
 * survivors chart at the end or nothing. The fragments are joined first, then with_column_numbers
 * goes once over the whole text, so optional parts get their column numbers in the same way as the
 * rest. Order matters, because gnuplot settings such as ranges, log scales and labels stay in
 * force from one chart to the next until something sets them again.
 */
#include "charts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "csv_files.h"
#include "gnuplot_run.h"

namespace {

// One script for all charts. Only the fixed file names of the report folder
// appear in it; gnuplot runs inside that folder. A column is named as
// {file:column}, file.csv's column of that name, and numbered by
// with_column_numbers from the table that writes the file.
const char* const chart_script = R"gp(# Charts of the Pellinor report; run in the report folder: gnuplot charts.gp
set terminal pngcairo size 900,480 font "Sans,11"
set datafile separator ","
set datafile columnheaders
set datafile missing ""
set grid
set xrange [-0.5:9.5]
set xtics 1
set xlabel "round"

set output "agreement.png"
set title "Digits on which machine double's |z|^2 agrees with the exact value, per round"
set ylabel "significant decimal digits"
set yrange [*:*]
set offsets 0, 0, 1, 1
set key outside right top title "over the round's points"
plot "agreement.csv" using {agreement:round}:{agreement:median} with linespoints lw 2 pt 7 title "median", \
     "" using {agreement:round}:{agreement:p10} with linespoints lw 2 pt 5 title "10th percentile", \
     "" using {agreement:round}:{agreement:p1} with linespoints lw 2 pt 9 title "1st percentile", \
     "" using {agreement:round}:{agreement:min} with linespoints lw 2 pt 11 title "fewest"
set offsets 0, 0, 0, 0

set output "formats.png"
set title "Agreement digits of |z|^2 in four machine formats, per round"
set ylabel "significant decimal digits"
set yrange [0:*]
set key outside right top title "format: median, fewest"
formats = "float double long_double binary128"
plot for [k=1:4] "distribution.csv" using (strcol({distribution:format}) eq word(formats, k) ? ${distribution:round} : NaN):{distribution:median} \
       with linespoints lw 2 pt 7 lc k title word(formats, k)." median" noenhanced, \
     for [k=1:4] "" using (strcol({distribution:format}) eq word(formats, k) ? ${distribution:round} : NaN):{distribution:min} \
       with linespoints lw 1 dt 2 pt 6 lc k title word(formats, k)." fewest" noenhanced

set output "histogram.png"
set title "Machine double's rounds by agreement digits of |z|^2 (all rounds)"
set xrange [*:*]
set xtics auto
set xlabel "significant decimal digits (18+: 18 or more)"
set ylabel "rounds (logarithmic)"
set logscale y 10
set yrange [0.8:*]
set style fill solid 0.7 border -1
set boxwidth 0.8
set key top left title ""
plot "histogram.csv" using 0:{histogram:rounds}:xtic({histogram:digits}) with boxes lc rgb "#2166ac" title "rounds of all points"

set output "escape_calls.png"
set terminal pngcairo size 1000,520 font "Sans,11"
set title "Escape tests by margin / error = |exact |z|^2 - 4| / |format's error in |z|^2|"
set xlabel "log10 of margin / error (-1: below 1, where the error could cross 4; exact tests left out)"
set ylabel "escape tests (logarithmic)"
set xrange [-1.5:37.5]
set xtics 0, 2
set key top right title "format"
plot for [c={escape_calls:float}:{escape_calls:binary128}] "escape_calls.csv" using {escape_calls:log10_lower}:c with linespoints lw 2 pt 7 title columnhead(c) noenhanced
unset logscale y

set output "components.png"
set terminal pngcairo size 1000,480 font "Sans,11"
set xrange [-0.5:9.5]
set xtics 1
set xlabel "round"
set yrange [*:*]
set ylabel "log10 of the relative error"
set key outside bottom center horizontal title ""
set multiplot layout 1,2 title "Errors per round against the exact values"
set title "machine double"
plot "components.csv" using {components:round}:{components:re_log10_max_rel} with linespoints lw 2 pt 7 lc rgb "#1565c0" title "real largest", \
     "" using {components:round}:{components:re_log10_median_rel} with linespoints lw 1 dt 2 pt 6 lc rgb "#1565c0" title "real median", \
     "" using {components:round}:{components:im_log10_max_rel} with linespoints lw 2 pt 5 lc rgb "#2e7d32" title "imag largest", \
     "" using {components:round}:{components:im_log10_median_rel} with linespoints lw 1 dt 2 pt 4 lc rgb "#2e7d32" title "imag median", \
     "" using {components:round}:{components:z2_log10_max_rel} with linespoints lw 2 pt 9 lc rgb "#c62828" title "|z|^2 largest", \
     "" using {components:round}:{components:z2_log10_median_rel} with linespoints lw 1 dt 2 pt 8 lc rgb "#c62828" title "|z|^2 median"
set title "the approx cut's |z|^2 (rounds with a cut)"
)gp";

// The approx panel: its curves where some round was cut, else a note (gnuplot
// refuses a plot without a single point).
const char* const approx_curves = R"gp(plot "components.csv" using {components:round}:(${components:approx_z2_log10_max_rel} > -1e308 ? ${components:approx_z2_log10_max_rel} : NaN) with linespoints lw 2 pt 7 lc rgb "#6a1b9a" title "largest", \
     "" using {components:round}:(${components:approx_z2_log10_median_rel} > -1e308 ? ${components:approx_z2_log10_median_rel} : NaN) with linespoints lw 1 dt 2 pt 6 lc rgb "#6a1b9a" title "median"
)gp";
// Stands in for approx_curves as the right-hand panel of the components chart, so it must still
// issue one plot command for the multiplot to fill that place. NaN draws nothing and gives
// autoscaling nothing to work from, hence the fixed y range; the x range is still the one set for
// the left panel. The label is removed afterwards, or the note would show on each later chart too.
// The y range needs no undoing, since the growth chart sets its own.
const char* const approx_none = R"gp(set label 1 "no round was cut" at graph 0.5, 0.5 center
set yrange [-1:1]
plot NaN notitle
unset label 1
)gp";

// Must follow directly after the approx panel: its first command closes the multiplot that
// chart_script leaves open. The growth chart sets no x range or x label and takes those of the
// components chart. The ulps chart looks up only the first format's columns and counts on from
// there in steps of two, so for k = 3, long_double, it reads the column four after float_max. The
// table must therefore keep its formats in the order of the word list, with two columns each.
// Values that are not above zero become NaN, as a log axis cannot show them.
const char* const chart_script_rest = R"gp(unset multiplot

set output "growth.png"
set terminal pngcairo size 1000,480 font "Sans,11"
set logscale y 10
set yrange [1:*]
set ylabel "digit-string length"
set key top left title ""
set multiplot layout 1,2 title "Length of the exact values and of their approx cuts"
set title "my_floatI" noenhanced
plot "growth.csv" using {growth:round}:{growth:I_z2_max} with linespoints lw 2 pt 7 lc rgb "#1b5e20" title "z^2 largest", \
     "" using {growth:round}:{growth:I_z2_mean} with linespoints lw 2 pt 6 lc rgb "#66bb6a" title "z^2 mean", \
     "" using {growth:round}:{growth:I_real_max} with linespoints lw 2 pt 5 lc rgb "#1565c0" title "real largest", \
     "" using {growth:round}:{growth:I_approx_z2_max} with linespoints lw 2 pt 9 dt 2 lc rgb "#c62828" title "approx z^2 largest", \
     "" using {growth:round}:{growth:I_approx_real_max} with linespoints lw 2 pt 11 dt 2 lc rgb "#ef6c00" title "approx real largest"
set title "my_floatII" noenhanced
plot "growth.csv" using {growth:round}:{growth:II_z2_max} with linespoints lw 2 pt 7 lc rgb "#1b5e20" title "z^2 largest", \
     "" using {growth:round}:{growth:II_z2_mean} with linespoints lw 2 pt 6 lc rgb "#66bb6a" title "z^2 mean", \
     "" using {growth:round}:{growth:II_real_max} with linespoints lw 2 pt 5 lc rgb "#1565c0" title "real largest", \
     "" using {growth:round}:{growth:II_approx_z2_max} with linespoints lw 2 pt 9 dt 2 lc rgb "#c62828" title "approx z^2 largest", \
     "" using {growth:round}:{growth:II_approx_real_max} with linespoints lw 2 pt 11 dt 2 lc rgb "#ef6c00" title "approx real largest"
unset multiplot

set output "ulps.png"
set terminal pngcairo size 1000,480 font "Sans,11"
set xrange [-0.5:9.5]
set xtics 1
set xlabel "round"
set logscale y 10
set yrange [*:*]
set ylabel "|error of |z|^2| in ulps of the format's |z|^2"
set key outside right top title "format"
set title "Errors of |z|^2 in units in the last place, per round: median (dashed) and largest"
formats = "float double long_double binary128"
plot for [k=1:4] "ulps.csv" using {ulps:round}:(column({ulps:float_max} + 2*(k-1)) > 0 ? column({ulps:float_max} + 2*(k-1)) : NaN) \
       with linespoints lw 2 pt 7 lc k title word(formats, k)." largest" noenhanced, \
     for [k=1:4] "" using {ulps:round}:(column({ulps:float_median} + 2*(k-1)) > 0 ? column({ulps:float_median} + 2*(k-1)) : NaN) \
       with linespoints lw 1 dt 2 pt 6 lc k title word(formats, k)." median" noenhanced
unset logscale y
)gp";

// Drawn only when double's survivors differ from the exact ones somewhere: the
// two counts and their difference.
const char* const survivors_script = R"gp(
set output "survivors.png"
set terminal pngcairo size 900,480 font "Sans,11"
unset logscale y
set xrange [-0.5:9.5]
set xtics 1
set xlabel "round"
set title "Points still inside after each round, and where double and exact differ"
set ylabel "points"
set yrange [0:*]
set y2label "double less exact"
set y2tics
set key top right
plot "survivors.csv" using {survivors:round}:{survivors:exact_survivors} with linespoints lw 2 pt 7 title "exact", \
     "" using {survivors:round}:{survivors:machine_survivors} with linespoints lw 2 pt 6 dt 2 title "machine double", \
     "" using {survivors:round}:{survivors:difference} axes x1y2 with impulses lw 4 lc rgb "#c62828" title "double less exact (right axis)"
)gp";

// script with each {file:column} in it replaced by that column's number in
// file.csv; a column the file does not have throws std::logic_error.
std::string with_column_numbers(const std::string& script) {
  // Invariant of the loop: text holds the finished form of everything in script before done.
  std::string text;
  std::size_t done = 0;
  // Each opening brace counts as the start of a column name, so the scripts cannot use braces for
  // anything else, such as gnuplot's block syntax or its enhanced text markup.
  for (std::size_t open; (open = script.find('{', done)) != std::string::npos;) {
    // Both searches start at the brace, so colons in the text before it, as in "[k=1:4]", play no
    // part.
    const std::size_t colon = script.find(':', open), close = script.find('}', open);
    // The last test catches a name without a file: in "{round}:{median}" a colon is found, but
    // only after the closing brace.
    if (colon == std::string::npos || close == std::string::npos || colon > close)
      throw std::logic_error("a chart column without its file: " + script.substr(open, 40));
    // A '$' in front of the brace is copied with this text, so "${distribution:round}" turns into
    // '$' and the number, gnuplot's way to write a column's value inside an expression.
    text.append(script, done, open - done);
    // For "{agreement:round}" at the start of the script, open is 0, colon 10 and close 16: the
    // lengths are 9 and 5, and column "round" of "agreement.csv" is looked up. Gnuplot counts
    // columns from 1, and its column 0 is the row number, so the lookup has to count from 1 as
    // well.
    text += std::to_string(chart_csv_column(script.substr(open + 1, colon - open - 1) + ".csv",
                                            script.substr(colon + 1, close - colon - 1)));
    // Goes on behind the closing brace; the number just written is not scanned again.
    done = close + 1;
  }
  // Adds what follows the last name; a script without any names comes back unchanged.
  return text.append(script, done, std::string::npos);
}

}  // namespace

// Only the fragments chosen here have their columns looked up, so a wrong name in the survivors
// chart or in approx_curves shows up only with choices that include it.
std::string chart_script_text(const chart_choices& choices) {
  // The first fragment is made a std::string because two plain character pointers cannot be added.
  return with_column_numbers(std::string(chart_script) + (choices.any_cut ? approx_curves : approx_none) +
                             chart_script_rest + (choices.survivors_differ ? survivors_script : ""));
}

// Failure has two forms: what run_gnuplot reports comes back as its result and in error, while a
// column missing from its table throws std::logic_error. The script is built before run_gnuplot is
// entered, so in that case gnuplot is not started.
bool draw_charts(const std::string& folder, const chart_choices& choices, int processes, std::string& error) {
  return run_gnuplot(folder, "charts", chart_script_text(choices), processes, error);
}
