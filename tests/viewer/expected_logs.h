#pragma once
// Log text worked out by hand from the decimal types' rules.

// Pixel (0, 0) of every pass, c = -2.25 + 2.0i: it escapes in round 0 in all
// three arithmetics (the pitch does not enter its only round).
inline const char kTopLeftLog[] =
    "(i,j)(0 0)\n"
    "(x0I y0I) is (-2.25, 2.0)\n"
    "(x0II y0II) is (-225, 20)\n"
    "[machine float(k = 0)]real:-2.25000000000000000000000000000000, "
    "imag:2.00000000000000000000000000000000,z2:9.06250000000000000000000000000000\n"
    "my floatI(==II) approx: real_I_approx(len:4): -2.25, \n"
    "my floatI(==II) approx: imaginary_I_approx(len:3):  2.0, \n"
    " z2_I(len:6): 9.0625\n"
    " z2_II(len:5, point_pos_r:4): 90625\n\n"
    " I.THREE NUMBERS LENGTHS ARE:4,3,6\n"
    "II.THREE NUMBERS LENGTHS ARE:3,2,5\n\n"
    " Iterate 0 rounds.\n";

