#pragma once
// A point's truth and its formats' tests first in balls of machine double:
// most points of a study have no test near its threshold, and these balls
// decide them all a hundred times faster than Arb. A point with a test they
// cannot decide goes to Arb whole.
#include "point_study.h"

// Fills `out` (truth, formats, bits 53; not the own-c truths) and returns true
// when every test of point g is decided in double balls; false when one is not
// (`out` then holds a fresh result).
bool quick_point(const grid_point& g, const study_parameters& p, point_result& out);
