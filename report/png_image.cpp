#include "png_image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "output_file.h"

bool write_png(const std::string& path, const rgb_image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  static_assert(sizeof(rgb) == 3, "pixels are packed RGB triples");
  // Through a stream of our own, so that a failed write keeps the system's reason.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = write_failure(path, errno);
    return false;
  }
  bool encoded = png_image_write_to_stdio(&png, f, 0, image.pixels.data(), 0, nullptr) != 0;
  bool written = !std::ferror(f) && std::fflush(f) == 0;
  int failure = written ? 0 : errno;
  if (std::fclose(f) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (!written) {
    error = write_failure(path, failure);
  } else if (!encoded) {
    error = path + ": " + png.message;
  }
  png_image_free(&png);
  // libpng's own allocation failed: the report's shortage of memory.
  if (!encoded && error.find("insufficient memory") != std::string::npos) throw std::bad_alloc();
  return encoded && written;
}
