#pragma once
// points.csv: its header and one point's row, the columns in their fixed order
// (i,j,re,im,escape,bits, then seven per studied format).
#include <string>

#include "point_study.h"

// The header line, with its end of line.
std::string points_header(const study_parameters& p);

// The row of point g with its result, with its end of line, appended to out.
void append_point_row(std::string& out, const study_parameters& p, const grid_point& g, const point_result& r);

// A round as points.csv writes it: the number, "never" or "undecided".
std::string round_text(int round);
