/*
 * Builds each bound once per decimal type from the same laboratory member.
 */
#include "viewer_constants.h"

#include "lab_constants.h"

// Namespace-scope const objects default to internal linkage; the header's extern declarations make
// these visible elsewhere.
const my_floatI x_min_I(lab::x_min.decimal);
const my_floatI x_max_I(lab::x_max.decimal);
const my_floatI y_max_I(lab::y_max.decimal);
const my_floatI y_min_I(lab::y_min.decimal);
const my_floatII x_min_II(lab::x_min.decimal);
const my_floatII x_max_II(lab::x_max.decimal);
const my_floatII y_max_II(lab::y_max.decimal);
const my_floatII y_min_II(lab::y_min.decimal);
