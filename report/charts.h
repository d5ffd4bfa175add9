#pragma once
// The report's charts, drawn by gnuplot from the CSV files beside them.
#include <string>

// What the data leaves to draw.
struct chart_choices {
  bool survivors_differ = false;  // double's survivors differ from the exact ones
  bool any_cut = false;           // some round's approx cut changed |z|²
};

// Writes charts.gp into `folder` (which already holds the charts' CSV files)
// and runs gnuplot there to draw agreement.png, formats.png, histogram.png,
// escape_calls.png, components.png, growth.png, and survivors.png when the
// survivors differ; the approx panel says so where nothing was cut. False (with
// `error`) when gnuplot is missing or fails; its messages are kept in charts.log.
bool draw_charts(const std::string& folder, const chart_choices& choices, std::string& error);

// Writes folder/<name>.gp with `text` and runs gnuplot on it in `folder`, its
// messages in <name>.log (removed when empty), within the time bound of
// PELLINOR_REPORT_GNUPLOT_SECONDS (120 s unless set). False, with `error` saying
// what happened, when gnuplot cannot be started, runs out of time, is killed,
// fails, or leaves any file of the script's `set output` lines without a PNG.
bool run_gnuplot(const std::string& folder, const std::string& name, const std::string& text, std::string& error);
