// What names a study: exact decimal literals read as written, the centre form
// turned into the corner so that the middle point is the centre exactly, and
// one canonical text and hash for equal studies however they were written.
#include <gtest/gtest.h>

#include "study_parameters.h"

namespace {

// Each text goes through parse_exact_decimal and back through decimal_text, so one comparison
// checks both the value and its spelling. "1.6E-2" and "0.0160" must both come back as "0.016":
// exponents are unfolded, trailing zeros dropped, and "-0.0" loses its sign. The forty-digit
// literal may lose only its final zero, which a detour through double could not manage.
TEST(StudyParameters, DecimalLiteralsAreReadExactlyAndWrittenShortest) {
  const struct {
    const char* text;
    const char* value;  // decimal_text of the value, nullptr when refused
  } cases[] = {
      {"-0.7436438870371587", "-0.7436438870371587"},
      {"1e-14", "0.00000000000001"},
      {"1.6E-2", "0.016"},
      {"0.0160", "0.016"},
      {"+2.", "2"},
      {".5", "0.5"},
      {"-0.0", "0"},
      {"12e3", "12000"},
      {"0.1234567890123456789012345678901234567890", "0.123456789012345678901234567890123456789"},
      {"", nullptr},
      {"-", nullptr},
      {".", nullptr},
      {"1..2", nullptr},
      {"1e", nullptr},
      {"1e+", nullptr},
      {"0x10", nullptr},
      {" 1", nullptr},
      {"1 ", nullptr},
      {"inf", nullptr},
      {"1e5000", nullptr},
  };
  for (const auto& t : cases) {
    const auto x = parse_exact_decimal(t.text);
    if (!t.value) {
      EXPECT_FALSE(x) << t.text;
    } else {
      // This has to be an ASSERT, because the next line dereferences x.
      ASSERT_TRUE(x) << t.text;
      EXPECT_EQ(decimal_text(*x), t.value) << t.text;
    }
  }
}

// Even, odd and single-point grids are tried because the middle index is width / 2 in whole-number
// division: 500 columns put the centre at column 250, 7 at column 3, and 1 at column 0, where
// corner and centre coincide.
TEST(StudyParameters, TheCentreFormPutsTheMiddlePointOnTheCentreExactly) {
  for (const char* grid : {"500x250", "5x4", "1x1", "7x3"}) {
    study_parameters p = default_study_parameters();
    ASSERT_EQ(apply_study_option(p, "--center", "-0.7436438870371587,0.1318259042053119"), "");
    ASSERT_EQ(apply_study_option(p, "--pitch", "1e-14"), "");
    ASSERT_EQ(apply_study_option(p, "--grid", grid), "");
    ASSERT_EQ(finish_study_parameters(p), "");
    EXPECT_EQ(decimal_text(p.point_re(p.width / 2)), "-0.7436438870371587") << grid;
    EXPECT_EQ(decimal_text(p.point_im(p.height / 2)), "0.1318259042053119") << grid;
    EXPECT_EQ(decimal_text(p.center_re()), "-0.7436438870371587") << grid;
  }
  study_parameters p = default_study_parameters();
  ASSERT_EQ(apply_study_option(p, "--center", "0,0"), "");
  ASSERT_EQ(apply_study_option(p, "--grid", "5x4"), "");
  finish_study_parameters(p);
  // ⌊5/2⌋ = 2 pitches left, ⌊4/2⌋ = 2 up.
  EXPECT_EQ(decimal_text(p.corner_re), "-0.032");
  // No pitch was given, so the default 0.016 applies and two of them make 0.032. It is positive
  // because rows run downwards from the corner, towards smaller Im c.
  EXPECT_EQ(decimal_text(p.corner_im), "0.032");
}

// The default study is the yardstick: rewritten forms must match its text and hash, and a change
// to a single option must change the hash.
TEST(StudyParameters, EqualStudiesHaveOneCanonicalTextAndHash) {
  auto make = [](const std::vector<std::pair<const char*, const char*>>& options) {
    study_parameters p = default_study_parameters();
    for (const auto& [name, value] : options) EXPECT_EQ(apply_study_option(p, name, value), "") << name;
    EXPECT_EQ(finish_study_parameters(p), "");
    return p;
  };
  // The spellings compared with this one reach it by arithmetic as well as by notation: centre
  // 1.75,0 gives the corner 1.75 − 250 · 0.016 = −2.25 and 0 + 125 · 0.016 = 2. The list of
  // formats given backwards must also end in the same order.
  const study_parameters lab = make({});
  EXPECT_EQ(canonical_text(lab),
            "corner=-2.25,2\npitch=0.016\ngrid=500x250\nrounds=1000\n"
            "formats=float,double,long_double,float128,pellinor_double\nmax_bits=16384\n");
  // The laboratory's study written four ways.
  for (const study_parameters& same :
       {make({{"--corner", "-2.250,2.0"}}), make({{"--pitch", "1.6e-2"}}),
        make({{"--center", "1.75,0"}}),
        make({{"--formats", "pellinor_double,float128,long_double,double,float"}, {"--rounds", "1000"}})}) {
    EXPECT_EQ(canonical_text(same), canonical_text(lab));
    EXPECT_EQ(parameters_hash(same), parameters_hash(lab));
  }
  // The first variant moves the corner by 1e-21, which a double near 2 cannot hold, so the hash
  // must see the exact decimal. The swapped grid has the same number of points and must still
  // differ.
  for (const study_parameters& other :
       {make({{"--corner", "-2.25,2.000000000000000000001"}}), make({{"--rounds", "999"}}),
        make({{"--formats", "double"}}), make({{"--max-bits", "4096"}}), make({{"--grid", "250x500"}})}) {
    EXPECT_NE(parameters_hash(other), parameters_hash(lab)) << canonical_text(other);
  }
}

}  // namespace
