// The region of the complex plane the harness walks, in both decimal types.
#include "decimal_rounds.h"

const my_floatI x_min_I("-2.25"), x_max_I("2.25"), y_max_I("2.0"), y_min_I("-2.0");
const my_floatII x_min_II("-2.25"), x_max_II("2.25"), y_max_II("2.0"), y_min_II("-2.0");
