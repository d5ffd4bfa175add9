#pragma once
// A window's pixels in memory: width x height colours in COLORREF layout,
// row by row from the top-left corner. New surfaces and newly exposed areas
// are white.
#include <string>
#include <vector>

#include "win32.h"

namespace platform {

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The colour at (x, y), or CLR_INVALID outside the surface.
  COLORREF get(int x, int y) const;
  // Paints (x, y); false outside the surface.
  bool set(int x, int y, COLORREF colour);
  // Changes the size, keeping the pixels both sizes share.
  void resize(int width, int height);
  const std::vector<COLORREF>& pixels() const { return pixels_; }
  // Writes the surface as an 8-bit RGB PNG file; false when it cannot.
  bool save_png(const std::string& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

}  // namespace platform
