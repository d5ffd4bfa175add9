// Pixel surfaces: resizing keeps what both sizes share, and the PNG file holds
// exactly the surface's colours (read back with libpng).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "surface.h"

namespace {

using platform::Surface;

// Reads an 8-bit RGB PNG into COLORREFs; false when it is not one.
bool read_png(const std::string& path, int* width, int* height, std::vector<COLORREF>* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  pixels->clear();
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) pixels->push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
  return true;
}

TEST(SurfaceTest, ResizeKeepsTheSharedAreaAndWhitensTheRest) {
  Surface s(3, 2);
  ASSERT_TRUE(s.set(2, 1, RGB(1, 2, 3)));
  ASSERT_TRUE(s.set(0, 0, RGB(4, 5, 6)));
  s.resize(4, 1);
  EXPECT_EQ(s.get(0, 0), RGB(4, 5, 6));
  EXPECT_EQ(s.get(3, 0), RGB(255, 255, 255));
  EXPECT_EQ(s.get(2, 1), CLR_INVALID);
  s.resize(3, 2);
  EXPECT_EQ(s.get(2, 1), RGB(255, 255, 255)) << "the cut-off pixel does not come back";
}

TEST(SurfaceTest, PngHoldsTheColoursInRgbOrder) {
  Surface s(5, 3);
  // Distinct channels show a swapped red and blue at once.
  s.set(0, 0, 0x0087B8DE);  // R 222, G 184, B 135
  s.set(4, 2, RGB(0, 0, 0));
  s.set(2, 1, RGB(10, 20, 30));
  const std::filesystem::path folder = test_support::make_scratch_folder("surface_test_");
  const std::string path = (folder / "surface.png").string();
  const bool saved = s.save_png(path.c_str());
  int w = 0, h = 0;
  std::vector<COLORREF> pixels;
  const bool read = saved && read_png(path, &w, &h, &pixels);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(read);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(pixels, s.pixels());
  EXPECT_EQ(pixels[0], RGB(222, 184, 135));
}

TEST(SurfaceTest, SavingAnEmptySurfaceOrToAMissingFolderFails) {
  const std::filesystem::path folder = test_support::make_scratch_folder("surface_test_");
  EXPECT_FALSE(Surface().save_png((folder / "never_written.png").string().c_str()));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(Surface(2, 2).save_png("/nonexistent-folder/x.png"));
}

}  // namespace
