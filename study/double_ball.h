#pragma once
// The escape of c in midpoint-radius balls of machine double: every rounding
// of each operation is added to the radius, so an escape test the ball decides
// is proved. It costs a few nanoseconds a round where Arb costs a hundred, and
// decides most points of a study's own-c questions; the rest go to Arb.

// c's escape round within `rounds` (z_0 = c), -1 when it never escapes, or -2
// when some round's test is too close to 4 for these balls (or c too large).
int double_ball_escape(__float128 c_re, __float128 c_im, int rounds);

// The same for every c within `radius` of `center` in each part at once: a
// round it returns is the escape round of each of them.
int double_ball_escape(double center_re, double radius_re, double center_im, double radius_im, int rounds);
