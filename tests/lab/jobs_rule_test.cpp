// The one jobs rule: which texts give a worker count, and what a program says
// and takes for the others.
#include <string>

#include <gtest/gtest.h>

#include "host_resources.h"
#include "jobs_rule.h"

namespace {

TEST(JobsRule, OnlyAWholeNumberFromOneToTheLimitIsTaken) {
  struct Case {
    const char* text;
    int jobs;  // 0: not taken
  } cases[] = {
      {"1", 1},        {"4", 4},    {"0004", 4},  {"256", lab::max_jobs},
      {"257", 0},      {"100000", 0}, {"99999999999999999999", 0},
      {nullptr, 0},    {"", 0},     {"0", 0},     {"-3", 0},
      {"+4", 0},       {" 12 ", 0}, {"12 ", 0},   {"abc", 0},
      {"4x", 0},       {"3.5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lab::parse_jobs(c.text), c.jobs) << (c.text ? c.text : "(none)");
}

// The message shows a value so that nothing of it reaches a terminal as a
// control: escapes for control characters, quotes and backslashes, every other
// byte (UTF-8 too) as it is.
TEST(JobsRule, AValueIsShownWithItsControlCharactersEscaped) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"abc", "abc"},
      {" 12 ", " 12 "},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"4\t\n\r", "4\\t\\n\\r"},
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      {"say \"4\"", "say \\\"4\\\""},
      {"a\\b", "a\\\\b"},
      {"vier\xc3\xa4", "vier\xc3\xa4"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lab::shown_setting(c.text), c.shown) << c.shown;
}

// One test for every message, since a process says it once.
TEST(JobsRule, AValueNotTakenIsSaidOnceAndOnePerProcessorTaken) {
  const int all = lab::processors_available();
  ASSERT_GE(all, 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(lab::jobs_from_setting("Program", "PROGRAM_JOBS", nullptr), all);
  EXPECT_EQ(lab::jobs_from_setting("Program", "PROGRAM_JOBS", ""), all);
  EXPECT_EQ(lab::jobs_from_setting("Program", "PROGRAM_JOBS", "7"), 7);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "unset, empty and taken values say nothing";

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(lab::jobs_from_setting("Program", "--jobs", "m\x1b[1many"), all);
  EXPECT_EQ(lab::jobs_from_setting("Program", "--jobs", "0"), all);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Program: --jobs=\"m\\x1b[1many\" is not a whole number from 1 to 256; using " + std::to_string(all) + "\n");
}

}  // namespace
