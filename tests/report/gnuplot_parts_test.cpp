// A gnuplot script cut into parts drawn side by side: each part keeps the
// settings before its pictures and none of the drawing, and the pictures are
// byte for byte those of the whole script.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gnuplot_parts.h"
#include "gnuplot_run.h"
#include "report_test_support.h"

namespace {

using namespace report_test;

// Settings that carry from picture to picture (ranges, a log scale, the
// terminal's size, a label set and unset) and a multiplot, as the report's
// scripts have them.
const char* const script = R"gp(set terminal pngcairo size 300,200 font "Sans,8"
set xrange [0:10]
set output "a.png"
set title "first"
plot sin(x) title "sin", \
     cos(x) title "cos"
set logscale y 10
set yrange [0.1:*]
set output "b.png"
set title "second"
plot exp(x) notitle
set output "c.png"
set terminal pngcairo size 400,200 font "Sans,8"
set multiplot layout 1,2 title "third"
set title "left"
plot x**2 notitle
set label 1 "none" at graph 0.5, 0.5 center
set title "right"
plot x**3 notitle
unset label 1
unset multiplot
unset logscale y
set yrange [*:*]
set output "d.png"
set title "fourth"
plot x with lines notitle
)gp";

TEST(GnuplotParts, EachPartKeepsTheSettingsBeforeItAndNoDrawing) {
  const struct {
    int count;
    std::vector<std::vector<std::string>> outputs;
  } cases[] = {
      {1, {{"a.png", "b.png", "c.png", "d.png"}}},
      {2, {{"a.png", "b.png"}, {"c.png", "d.png"}}},
      {4, {{"a.png"}, {"b.png"}, {"c.png"}, {"d.png"}}},
      {9, {{"a.png"}, {"b.png"}, {"c.png"}, {"d.png"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<gnuplot_part> parts = gnuplot_parts(script, c.count);
    ASSERT_EQ(parts.size(), c.outputs.size());
    for (std::size_t n = 0; n < parts.size(); ++n) EXPECT_EQ(parts[n].outputs, c.outputs[n]);
  }
  std::vector<gnuplot_part> four = gnuplot_parts(script, 4);
  const std::string& last = four[3].script;
  // The last part: every setting before it, then its own picture only.
  EXPECT_EQ(last.find("plot sin"), std::string::npos);
  EXPECT_EQ(last.find("cos(x)"), std::string::npos) << "a plot's continuation line goes with it";
  EXPECT_EQ(last.find("multiplot"), std::string::npos);
  EXPECT_EQ(last.find("set output \"c.png\""), std::string::npos);
  EXPECT_NE(last.find("set terminal pngcairo size 400,200"), std::string::npos);
  EXPECT_NE(last.find("unset logscale y"), std::string::npos);
  EXPECT_EQ(last.substr(last.find("set output")), "set output \"d.png\"\nset title \"fourth\"\nplot x with lines notitle\n");
  EXPECT_EQ(gnuplot_parts("print 1\n", 3).size(), 1u);
  EXPECT_EQ(gnuplot_parts("print 1\n", 3)[0].script, "print 1\n");
}

TEST(GnuplotParts, PartsDrawTheWholeScriptsPictures) {
  fs::path whole = fresh_folder("whole"), split = fresh_folder("split");
  std::string error;
  ASSERT_TRUE(run_gnuplot(whole.string(), "test", script, 1, error)) << error;
  ASSERT_TRUE(run_gnuplot(split.string(), "test", script, 4, error)) << error;
  for (const char* png : {"a.png", "b.png", "c.png", "d.png"}) {
    std::string drawn = read_text(whole / png);
    ASSERT_FALSE(drawn.empty()) << png;
    EXPECT_EQ(read_text(split / png), drawn) << png;
  }
  EXPECT_EQ(read_text(split / "test.gp"), script);
  EXPECT_FALSE(fs::exists(split / "test.log")) << "an empty log is removed";
  remove_fresh_folders();
}

}  // namespace
