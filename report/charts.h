#pragma once
// The report's charts, drawn by gnuplot from the CSV files beside them.
#include <string>

// Writes charts.gp into `folder` (which already holds the charts' CSV files)
// and runs gnuplot there to draw agreement.png, formats.png, histogram.png,
// escape_calls.png, components.png, growth.png, and survivors.png when
// `survivors_differ`. False (with `error`) when gnuplot is missing or fails;
// its messages are kept in charts.log.
bool draw_charts(const std::string& folder, bool survivors_differ, std::string& error);
