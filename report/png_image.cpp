/*
 * Hands a picture's pixel vector to libpng's simplified write API as 8-bit RGB.
 */
#include "png_image.h"

#include <png.h>

bool write_png(const std::string& path, const rgb_image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  static_assert(sizeof(rgb) == 3, "pixels are packed RGB triples");
  // Row stride 0 tells libpng that the rows lie packed one after another.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}
