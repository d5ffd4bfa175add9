#pragma once
// Grid images written as PNG files with libpng.
#include <cstdint>
#include <string>
#include <vector>

struct rgb {
  std::uint8_t r, g, b;
  bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A width x height picture, row by row from the top.
struct rgb_image {
  int width = 0, height = 0;
  std::vector<rgb> pixels;

  rgb_image(int w, int h, rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Writes the picture as an 8-bit RGB PNG. False (with `error` set) on failure;
// std::bad_alloc when libpng finds no memory for it.
bool write_png(const std::string& path, const rgb_image& image, std::string& error);
