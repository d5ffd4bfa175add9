// The report's page opened from disk in a real headless browser: it loads with
// its pictures inside it and shows the maps' colours.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map_scale.h"
#include "palette.h"
#include "report_test_support.h"

namespace {

using namespace report_test;

// Reads an RGB PNG with libpng; empty on failure.
bool read_png(const fs::path& path, int& width, int& height, std::vector<unsigned char>& pixels) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return false;
  width = static_cast<int>(png.width);
  height = static_cast<int>(png.height);
  return true;
}

long pixels_of(const std::vector<unsigned char>& px, rgb c) {
  long n = 0;
  for (std::size_t at = 0; at + 2 < px.size(); at += 3) {
    if (std::abs(px[at] - c.r) <= 2 && std::abs(px[at + 1] - c.g) <= 2 && std::abs(px[at + 2] - c.b) <= 2) ++n;
  }
  return n;
}

TEST(ReportPage, OpensFromDiskInAHeadlessBrowserWithTheAnswerFirstAndMapsOnComplexAxes) {
  fs::path dir = fresh_folder("page");
  make_run(dir, 118, 120, 40, 210);
  ASSERT_EQ(run_report({dir.string()}, dir).status, 0);
  fs::path page = dir / "report/index.html";

  // Self-contained: every picture is inside the page, nothing is fetched.
  std::string html = read_text(page);
  int images = 0;
  for (std::size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at + 1)) {
    EXPECT_EQ(html.compare(at + 5, 22, "data:image/png;base64,"), 0) << html.substr(at, 60);
    ++images;
  }
  EXPECT_GE(images, 14);  // three maps, ten small multiples, the charts
  EXPECT_EQ(html.find("http"), std::string::npos);

  // The browser's own reading of the page (its DOM after load), then a picture of it.
  auto browser = [&](const std::string& what, const fs::path& out) { open_in_browser(dir, page, what, out); };
  fs::path dom_file = dir / "dom.html", shot = dir / "shot.png";
  browser("--dump-dom", dom_file);
  std::string dom = read_text(dom_file);

  // The answer first, with the fewest digits of the run's rounds (points.csv's
  // numbers are checked against an exact computation elsewhere).
  int fewest = agree_exact;
  for (const csv_row& p : read_csv(dir / "report/points.csv")) {
    for (int k = 0; k < lab::rounds_per_point; ++k) {
      const std::string& c = p.at("agree_r" + std::to_string(k));
      if (!c.empty() && c != "exact") fewest = std::min(fewest, std::stoi(c));
    }
  }
  std::size_t answer = dom.find("<p id=\"answer\"");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_LT(answer, dom.find("<h2")) << "the answer stands before every section";
  std::string answer_text = dom.substr(answer, dom.find("</p>", answer) - answer);
  EXPECT_NE(answer_text.find("kept at least " + std::to_string(fewest) + " significant digits"), std::string::npos)
      << answer_text;
  EXPECT_NE(answer_text.find("never escaped in another round"), std::string::npos) << answer_text;
  EXPECT_NE(answer_text.find("closest call"), std::string::npos) << answer_text;
  // Every map in a frame with Re and Im axes: the Re ticks -2 to 5 on a large
  // map, left to right, and the Im ticks 2 down to -1.5, top to bottom.
  int frames = 0;
  for (std::size_t at = dom.find("<svg class=\"axes\""); at != std::string::npos;
       at = dom.find("<svg class=\"axes\"", at + 1)) {
    std::string svg = dom.substr(at, dom.find("</svg>", at) - at);
    ++frames;
    EXPECT_NE(svg.find(">Re c</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Im c</text>"), std::string::npos);
    auto tick_positions = [&](const std::string& cls, const char* coordinate) {
      std::map<double, double> at_value;
      std::string key = "<text class=\"tick " + cls + "\"", attribute = std::string(" ") + coordinate + "=\"";
      for (std::size_t t = svg.find(key); t != std::string::npos; t = svg.find(key, t + 1)) {
        std::size_t label = svg.find('>', t) + 1;
        std::size_t a = svg.find(attribute, t);
        EXPECT_LT(a, label) << svg.substr(t, label - t);
        if (a >= label) break;
        double position = std::stod(svg.substr(a + attribute.size()));
        at_value[std::stod(svg.substr(label, svg.find('<', label) - label))] = position;
      }
      return at_value;
    };
    std::map<double, double> re = tick_positions("re", "x"), im = tick_positions("im", "y");
    ASSERT_GE(re.size(), 4u);
    ASSERT_GE(im.size(), 4u);
    EXPECT_EQ(re.begin()->first, -2.0);
    // Equal steps in Re c and Im c are equal steps on the screen: one pitch
    // (0.016) is the same length on both axes.
    double re_scale = (re.rbegin()->second - re.begin()->second) / (re.rbegin()->first - re.begin()->first);
    double im_scale = (im.begin()->second - im.rbegin()->second) / (im.rbegin()->first - im.begin()->first);
    EXPECT_GT(re_scale, 0);
    EXPECT_NEAR(re_scale, im_scale, 1e-6);
    // The first map: the whole grid at one screen pixel a point, beside it
    // the disk |c| <= 2 at two.
    if (frames == 1) {
      EXPECT_EQ(re.size(), 8u);                 // -2 to 5
      EXPECT_NEAR(re_scale, 1 / 0.016, 1e-6);
    }
    if (frames == 2) {
      EXPECT_EQ(re.size(), 5u);                 // -2 to 2
      EXPECT_NEAR(re_scale, 2 / 0.016, 1e-6);
    }
  }
  EXPECT_GE(frames, 14);  // the large maps and the ten rounds
  EXPECT_NE(dom.find("2.000 down to -1.984"), std::string::npos);
  EXPECT_NE(dom.find("5.734"), std::string::npos);

  // Every file of the report is listed, and every map (a 500 x 250 picture, one
  // pixel per point) has a figure with axes and legend beside it.
  for (const auto& entry : fs::directory_iterator(dir / "report")) {
    std::string name = entry.path().filename().string();
    EXPECT_NE(dom.find("<a href=\"" + name + "\">"), std::string::npos) << name << " is not in the Files list";
    int fw = 0, fh = 0;
    std::vector<unsigned char> pixels;
    if (entry.path().extension() != ".png" || !read_png(entry.path(), fw, fh, pixels) || fw != 500) continue;
    std::string stem = entry.path().stem().string();
    fs::path figure = dir / "report" / (stem + "_figure.png");
    EXPECT_TRUE(fs::exists(figure)) << name << " has no figure " << figure.filename();
  }

  browser("--screenshot=" + shot.string(), dir / "browser.txt");
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  ASSERT_TRUE(read_png(shot, w, h, px));
  EXPECT_EQ(w, 1250);
  std::set<unsigned> colours;
  for (std::size_t at = 0; at + 2 < px.size(); at += 3) colours.insert(px[at] << 16 | px[at + 1] << 8 | px[at + 2]);
  EXPECT_GT(colours.size(), 50u) << "the screenshot is blank";
  // The escape map: the grid not computed in grey, the inside points black, and
  // the viewer's colours of the rounds in which the others escape.
  EXPECT_GT(pixels_of(px, not_computed_colour), 100000);
  EXPECT_GT(pixels_of(px, never_escapes_colour), 500);
  int rounds_seen = 0;
  for (int k = 1; k < lab::rounds_per_point; ++k) rounds_seen += pixels_of(px, round_colour(k)) >= 8;
  EXPECT_GE(rounds_seen, 4);
  // The precision map on the classes of its own digits: doubles agree on 14
  // to 17 digits here.
  digit_scale lived{agree_exact, 0};
  for (const csv_row& p : read_csv(dir / "report/points.csv")) {
    const std::string& d = p.at("agree_lived_min");
    if (d.empty() || d == "exact") continue;
    lived.fewest = std::min(lived.fewest, std::stoi(d));
    lived.most = std::max(lived.most, std::min(std::stoi(d), top_digit_class));
  }
  ASSERT_LE(lived.fewest, 14);
  ASSERT_GE(lived.most, 17);
  long precise = 0;
  for (int d = 14; d <= 17; ++d) precise += pixels_of(px, lived.colour(d));
  EXPECT_GT(precise, 400);
  fs::remove_all(dir);
}

}  // namespace
