// The region of the complex plane the harness walks, in both decimal types.
#include "decimal_rounds.h"
#include "lab_constants.h"

const my_floatI x_min_I(lab::x_min.decimal), x_max_I(lab::x_max.decimal), y_max_I(lab::y_max.decimal),
    y_min_I(lab::y_min.decimal);
const my_floatII x_min_II(lab::x_min.decimal), x_max_II(lab::x_max.decimal), y_max_II(lab::y_max.decimal),
    y_min_II(lab::y_min.decimal);
