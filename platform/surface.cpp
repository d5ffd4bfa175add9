/*
 * Keeps a picture as one row-major vector and writes it out through libpng. The bounds checks in
 * get and set let callers pass any coordinates, and resize reads the old picture through get while
 * the old size still stands. save_png hands over one row at a time, and each return after the file
 * is open closes it and frees the libpng structs.
 */
#include "surface.h"
#include "system_path.h"

#include <png.h>

#include <cstdio>

namespace platform {

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
}

Surface::Surface(int width, int height) { resize(width, height); }

COLORREF Surface::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

bool Surface::set(int x, int y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = colour;
  return true;
}

void Surface::resize(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Starts all white, so only the overlap needs copying: 4 x 2 grown to 6 x 3 keeps 8 pixels and
  // leaves 10 white.
  std::vector<COLORREF> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                             kWhite);
  for (int y = 0; y < height && y < height_; ++y) {
    for (int x = 0; x < width && x < width_; ++x) {
      next[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x)] = get(x, y);
    }
  }
  // The size changes only after the copy, since get indexes with the old width_.
  width_ = width;
  height_ = height;
  pixels_.swap(next);
}

bool Surface::save_png(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) return false;
  std::FILE* out = open_stream(path, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(out);
    return false;
  }
  // Constructed before setjmp, so a jump back passes over no live destructor and the row is still
  // freed on return.
  std::vector<png_byte> row(static_cast<std::size_t>(width_) * 3);
  // libpng reports write errors by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const COLORREF c = get(x, y);
      const std::size_t at = static_cast<std::size_t>(x) * 3;
      // COLORREF holds red in its lowest byte; the PNG row wants red, green, blue in that order.
      row[at] = GetRValue(c);
      row[at + 1] = GetGValue(c);
      row[at + 2] = GetBValue(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only in fclose, so its failure counts as a failed save.
  return std::fclose(out) == 0;
}

}  // namespace platform
