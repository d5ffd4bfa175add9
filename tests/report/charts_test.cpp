// The charts' script names its CSV columns; each name must be one that the
// file's writer puts in its header, whatever the data leaves to draw.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "charts.h"
#include "csv_files.h"

namespace {

TEST(Charts, EveryColumnTheScriptNamesIsInItsFile) {
  for (bool cut : {false, true}) {
    for (bool differ : {false, true}) {
      chart_choices choices;
      choices.any_cut = cut;
      choices.survivors_differ = differ;
      std::string script;
      ASSERT_NO_THROW(script = chart_script_text(choices)) << "cut " << cut << ", survivors differ " << differ;
      EXPECT_EQ(script.find('{'), std::string::npos);
      EXPECT_EQ(script.find("survivors.png") != std::string::npos, differ);
    }
  }
}

// Counted from 1 as gnuplot counts, over the header as written; a name or a
// file the writers do not have is refused, not given some column.
TEST(Charts, ColumnsAreFoundByNameInTheWrittenOrder) {
  EXPECT_EQ(chart_csv_column("growth.csv", "round"), 1);
  EXPECT_EQ(chart_csv_column("growth.csv", "II_approx_z2_max"),
            static_cast<int>(chart_csv_columns("growth.csv").size()));
  EXPECT_THROW(chart_csv_column("growth.csv", "II_z3_max"), std::logic_error);
  EXPECT_THROW(chart_csv_column("points.csv", "round"), std::logic_error);
}

}  // namespace
