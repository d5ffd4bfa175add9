#pragma once
// The report's charts, drawn by gnuplot from the CSV files beside them.
#include <string>

#include "gnuplot_run.h"

// What the data leaves to draw.
struct chart_choices {
  bool survivors_differ = false;  // double's survivors differ from the exact ones
  bool any_cut = false;           // some round's approx cut changed |z|²
};

// charts.gp's text for these choices, its columns numbered as the charts'
// CSV files are written (csv_files.h); std::logic_error when it names a column
// that a file does not have.
std::string chart_script_text(const chart_choices& choices);

// Writes charts.gp into `folder` (which already holds the charts' CSV files)
// and runs gnuplot there to draw agreement.png, formats.png, histogram.png,
// escape_calls.png, components.png, growth.png, and survivors.png when the
// survivors differ; the approx panel says so where nothing was cut. False (with
// `error`) when gnuplot is missing or fails; its messages are kept in charts.log.
// Up to `processes` gnuplot processes draw them side by side.
bool draw_charts(const std::string& folder, const chart_choices& choices, int processes, std::string& error);
