// A study's page opened from disk in a real headless browser: the answer first,
// computed from points.csv, and every map in a frame with Re c and Im c axes
// whose ticks stand where their values lie on the grid.
#include <map>

#include <gtest/gtest.h>

#include "study_test_support.h"

namespace {

using namespace study_test;

// The browser's own reading of the page: its DOM after load.
std::string dom_of(const fs::path& page, const fs::path& dir) {
  std::vector<std::string> argv{"/usr/bin/chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--user-data-dir=" + (dir / "profile").string(), "--dump-dom"};
  if (::geteuid() == 0) argv.push_back("--no-sandbox");  // the browser refuses its sandbox as root
  argv.push_back("file://" + page.string());
  const int status = finish(start(argv, dir / "dom.html", dir / "browser.txt"));
  EXPECT_EQ(status, 0) << read_text(dir / "browser.txt");
  return read_text(dir / "dom.html");
}

TEST(StudyPage, OpensInABrowserWithTheAnswerFirstAndMapsOnComplexAxes) {
  const fs::path dir = test_support::make_scratch_folder("study_page_");
  const fs::path study = dir / "s";
  run_result r = run_study({"--corner", "-0.8,0.3", "--pitch", "0.004", "--grid", "60x40", "--rounds", "500",
                            "--formats", "float,double,float128", "--out", study.string()},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const int report = finish(start({REPORT_PATH, study.string()}, dir / "report-out.txt", dir / "report-err.txt"));
  ASSERT_EQ(report, 0) << read_text(dir / "report-err.txt");
  const std::string dom = dom_of(study / "report/index.html", dir);

  // The answer, from the rows themselves: double's and float's wrong decisions.
  const std::vector<std::string> lines = lines_of(read_text(study / "points.csv"));
  const std::vector<std::string> head = lab::csv_fields(lines[0]);
  auto column = [&](const std::string& name) {
    for (std::size_t n = 0; n < head.size(); ++n)
      if (head[n] == name) return n;
    ADD_FAILURE() << name;
    return std::size_t(0);
  };
  const std::size_t double_wrong = column("double_wrong");
  long long wrong = 0;
  for (std::size_t n = 1; n < lines.size(); ++n) wrong += lab::csv_fields(lines[n])[double_wrong] != "0";
  const std::size_t answer = dom.find("<p id=\"answer\">");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_LT(answer, dom.find("<h2")) << "the answer stands before every section";
  const std::string text = dom.substr(answer, dom.find("</p>", answer) - answer);
  EXPECT_NE(text.find("At pitch 0.004 around (-0.68, 0.22), double "), std::string::npos) << text;
  if (wrong == 0) {
    EXPECT_NE(text.find("decided no escape wrongly at any of the 2,400 points within 500 rounds"), std::string::npos)
        << text;
  } else {
    char share[32];
    std::snprintf(share, sizeof share, "%.3g", 100.0 * wrong / 2400);
    EXPECT_NE(text.find("decided the escape wrongly at " + std::string(share) + " % of the 2,400 points"),
              std::string::npos)
        << text;
  }
  EXPECT_NE(text.find("binary128 at"), std::string::npos) << text;

  // Every map in a frame with Re and Im axes; equal steps of c are equal steps
  // on the screen, and the ticks stay within the grid's span.
  int frames = 0;
  for (std::size_t at = dom.find("<svg class=\"axes\""); at != std::string::npos;
       at = dom.find("<svg class=\"axes\"", at + 1)) {
    const std::string svg = dom.substr(at, dom.find("</svg>", at) - at);
    ++frames;
    EXPECT_NE(svg.find(">Re c</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Im c</text>"), std::string::npos);
    EXPECT_NE(svg.find("data:image/png;base64,"), std::string::npos);
    auto ticks = [&](const std::string& cls, const char* coordinate) {
      std::map<double, double> at_value;
      const std::string key = "<text class=\"tick " + cls + "\"", attribute = std::string(" ") + coordinate + "=\"";
      for (std::size_t t = svg.find(key); t != std::string::npos; t = svg.find(key, t + 1)) {
        const std::size_t label = svg.find('>', t) + 1;
        const std::size_t a = svg.find(attribute, t);
        at_value[std::stod(svg.substr(label))] = std::stod(svg.substr(a + attribute.size()));
      }
      return at_value;
    };
    const std::map<double, double> re = ticks("re", "x"), im = ticks("im", "y");
    ASSERT_GE(re.size(), 2u);
    ASSERT_GE(im.size(), 2u);
    EXPECT_GE(re.begin()->first, -0.8 - 1e-12);
    EXPECT_LE(re.rbegin()->first, -0.8 + 59 * 0.004 + 1e-12);
    EXPECT_LE(im.rbegin()->first, 0.3 + 1e-12);
    EXPECT_GE(im.begin()->first, 0.3 - 39 * 0.004 - 1e-12);
    const double re_scale = (re.rbegin()->second - re.begin()->second) / (re.rbegin()->first - re.begin()->first);
    const double im_scale = (im.begin()->second - im.rbegin()->second) / (im.rbegin()->first - im.begin()->first);
    EXPECT_GT(re_scale, 0);
    EXPECT_NEAR(re_scale, im_scale, 1e-6 * re_scale);
    EXPECT_NEAR(re_scale, 2 / 0.004, 1e-6 * re_scale);  // two screen pixels a point
  }
  EXPECT_EQ(frames, 1 + 3 * 3);  // the truth, then three maps per format
  fs::remove_all(dir);
}

}  // namespace
