#pragma once
// The escape of a machine c in complex disks: the orbit's midpoint in Arb's
// floating point at a fixed precision, each operation's rounding taken in, and
// one radius for the complex value as a whole. Arb's balls bound re and im
// apart, and every round turns that rectangle and widens it by up to √2, so that
// a deep study's points ask for 1,000 bits and more over 3,000 rounds; a disk
// widens only as the orbit itself spreads (|2z| a round) and decides the same
// tests at a tenth of those bits.
#include <quadmath.h>

// What a disk run answers: an escape round (z_0 = c), never within `rounds`,
// or a test it leaves open.
constexpr int disk_never = -1;
constexpr int disk_open = -2;

// The escape round of every c within `c_radius` of (c_re, c_im) at once, in
// disks of machine double: a few nanoseconds a round where Arb's take a hundred.
int double_disk_escape(double c_re, double c_im, double c_radius, int rounds);

// The same in disks whose midpoint is a pair of doubles in each part (about
// 106 bits, each round's neglected terms and roundings bounded into the radius).
int double_double_disk_escape(__float128 c_re, __float128 c_im, double c_radius, int rounds);

// c's escape round at `prec` bits; *tight (when given) is set when the open
// test's disk is as narrow as that precision makes it (|z|² may be exactly 4,
// which no precision decides).
int disk_escape(__float128 c_re, __float128 c_im, int rounds, long prec, bool* tight = nullptr);

// The same in double disks first, then in pairs of doubles, then in Arb from 64
// bits (128 after the pairs), doubling up to `cap` while a test stays open (and
// not tight); disk_open when none decides. *bits: the precision of the last run
// (53 for double's, 106 for the pairs').
int disk_point_escape(__float128 c_re, __float128 c_im, int rounds, long cap, long* bits = nullptr);
