// The report's page opened from disk in a real headless browser: it loads with
// its pictures inside it and shows the maps' colours.
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

TEST(ReportPage, OpensFromDiskInAHeadlessBrowserWithItsMaps) {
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

  fs::path profile = dir / "browser-profile", shot = dir / "shot.png";
  std::vector<std::string> argv{"chromium", "--headless", "--disable-gpu", "--no-first-run",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--hide-scrollbars", "--force-device-scale-factor=1", "--window-size=1100,2200",
                                "--user-data-dir=" + profile.string(), "--screenshot=" + shot.string()};
  if (::geteuid() == 0) argv.push_back("--no-sandbox");  // the browser refuses its sandbox as root
  argv.push_back("file://" + page.string());
  std::string error;
  int status = run_program(argv, dir.string(), (dir / "browser.txt").string(), error);
  ASSERT_EQ(status, 0) << error << read_text(dir / "browser.txt");

  int w = 0, h = 0;
  std::vector<unsigned char> px;
  ASSERT_TRUE(read_png(shot, w, h, px));
  EXPECT_EQ(w, 1100);
  std::set<unsigned> colours;
  for (std::size_t at = 0; at + 2 < px.size(); at += 3) colours.insert(px[at] << 16 | px[at + 1] << 8 | px[at + 2]);
  EXPECT_GT(colours.size(), 50u) << "the screenshot is blank";
  // The escape map: the grid not computed in grey, the inside points black, and
  // the viewer's colours of the rounds in which the others escape.
  EXPECT_GT(pixels_of(px, not_computed_colour), 100000);
  EXPECT_GT(pixels_of(px, never_escapes_colour), 500);
  int rounds_seen = 0;
  for (int k = 1; k < rounds_per_point; ++k) rounds_seen += pixels_of(px, round_colour(k)) >= 8;
  EXPECT_GE(rounds_seen, 4);
  // The precision map: doubles agree on 14 to 17 digits here.
  long precise = 0;
  for (int d = 14; d <= 17; ++d) precise += pixels_of(px, agreement_colour(d));
  EXPECT_GT(precise, 400);
  fs::remove_all(dir);
}

}  // namespace
