// What a run asks for against the walk it comes to: the open ranges, the ones
// past the grid and the job counts, each decided once before the walk starts.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "parallel_walk.h"
#include "walk_config.h"

namespace {

// Sets PELLINOR_JOBS to value, or removes it for null.
void set_jobs_variable(const char* value) {
#ifdef _WIN32
  _putenv_s("PELLINOR_JOBS", value ? value : "");  // an empty value removes it
#else
  if (value)
    setenv("PELLINOR_JOBS", value, 1);
  else
    unsetenv("PELLINOR_JOBS");
#endif
}

TEST(WalkPlan, RangesAreClampedToTheGrid) {
  struct Case {
    const char* name;
    int first_column;
    std::optional<int> end_column;
    int first_row;
    std::optional<int> end_row;
    int first, end, row_first, row_end;  // the plan's
  } cases[] = {
      {"the program's defaults", 22, {}, 0, {}, 22, 500, 0, 250},
      {"a negative first column starts at 0", -5, {}, 0, {}, 0, 500, 0, 250},
      {"an end past the grid stops at its width", 498, 4000, 0, {}, 498, 500, 0, 250},
      {"a block of rows", 98, 102, 86, 98, 98, 102, 86, 98},
      {"rows past the grid stop at its height", 22, 23, -3, 900, 22, 23, 0, 250},
      {"an end row before the first row computes none", 22, 23, 40, 10, 22, 23, 40, 40},
      {"a first row past the grid computes none", 22, 23, 300, {}, 22, 23, 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walk_config config;
    config.first_column = c.first_column;
    config.end_column = c.end_column;
    config.first_row = c.first_row;
    config.end_row = c.end_row;
    config.jobs = 1;
    const walk_plan plan = plan_walk(config);
    EXPECT_EQ(plan.width, 500);
    EXPECT_EQ(plan.height, 250);
    EXPECT_EQ(plan.first_column, c.first);
    EXPECT_EQ(plan.end_column, c.end);
    EXPECT_EQ(plan.first_row, c.row_first);
    EXPECT_EQ(plan.end_row, c.row_end);
  }
  walk_config past;
  past.first_column = 600;
  past.jobs = 1;
  const walk_plan plan = plan_walk(past);
  EXPECT_GE(plan.first_column, plan.end_column) << "a first column past the grid walks nothing";
}

// One job is the writer alone; more start that many workers up to the cap; an
// open count is PELLINOR_JOBS's.
TEST(WalkPlan, JobsComeToWorkersWithinTheCap) {
  struct Case {
    const char* name;
    std::optional<int> jobs;
    const char* environment;  // PELLINOR_JOBS, or null for unset
    int workers;
  } cases[] = {
      {"one job", 1, nullptr, 0},
      {"three jobs", 3, "7", 3},
      {"more than the cap", 256, nullptr, max_workers},
      {"left to the environment", {}, "5", 5},
      {"the environment asking for one", {}, "1", 0},
  };
  const char* const outer = std::getenv("PELLINOR_JOBS");
  const std::optional<std::string> kept = outer ? std::optional<std::string>(outer) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_jobs_variable(c.environment);
    walk_config config;
    config.jobs = c.jobs;
    EXPECT_EQ(plan_walk(config).workers, c.workers);
  }
  set_jobs_variable(kept ? kept->c_str() : nullptr);
}

}  // namespace
