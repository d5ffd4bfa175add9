#pragma once
// The report's charts, drawn by gnuplot from the CSV files beside them.
#include <string>

// Writes charts.gp into `folder` (which already holds survivors.csv,
// agreement.csv and growth.csv) and runs gnuplot there to draw survivors.png,
// agreement.png and growth.png. False (with `error`) when gnuplot is missing or
// fails; its messages are kept in charts.log.
bool draw_charts(const std::string& folder, std::string& error);
