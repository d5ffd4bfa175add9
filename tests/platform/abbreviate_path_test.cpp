// How long paths are shortened for the recent-file entries of the File menu.
#include "abbreviate_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* path;
  std::size_t max_chars;
  const char* shown;
};

std::size_t code_points(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A path of another system, with its own separators.
struct StyledCase {
  const char* path;
  const char* separators;
  const char* shown;
};

TEST(AbbreviatePath, KeepsTheStartTheFileNameAndWhatFitsBetween) {
  const std::string long_name(240, 'n');
  const Case cases[] = {
      // Paths that fit stay as they are.
      {"/tmp/a.qrv", 30, "/tmp/a.qrv"},
      {"/home/user/docs/ab.qrv", 22, "/home/user/docs/ab.qrv"},
      // The first folder, the ellipsis, then the last components that fit.
      {"/home/user/projects/mandelbrot/notes/a.qrv", 30, "/home/.../notes/a.qrv"},
      {"/home/user/projects/mandelbrot/notes/a.qrv", 35, "/home/.../mandelbrot/notes/a.qrv"},
      {"/home/user/docs/a.qrv", 20, "/home/.../docs/a.qrv"},
      {"/home/user/docs/a.qrv", 15, "/home/.../a.qrv"},
      {"work/deep/er/still/deeper/and/deeper/x.qrv", 25, "work/.../and/deeper/x.qrv"},
      {"work/deep/er/still/deeper/and/deeper/x.qrv", 24, "work/.../deeper/x.qrv"},
      // Not even the start fits beside the name: the name alone.
      {"/a_very_long_first_folder/b/file.qrv", 20, "file.qrv"},
      {"/home/file_with_a_rather_long_name.qrv", 36, "file_with_a_rather_long_name.qrv"},
      // A name longer than the room keeps its beginning and its end.
      {"/tmp/abcdefghijklmnopqrstuvwxyz.qrv", 15, "abcdef...yz.qrv"},
      {"abcdefghijklmnopqrstuvwxyz.qrv", 16, "abcdefg...yz.qrv"},
      // Characters, not bytes, are counted, and none is cut in two.
      {"/文件夹/子文件夹/更深的文件夹/图像.qrv", 16, "/文件夹/.../图像.qrv"},
      {"/tmp/数学数学数学数学数学数学数学.qrv", 12, "数学数学数....qrv"},
  };
  for (const Case& c : cases) {
    const std::string shown = platform::abbreviate_path(c.path, c.max_chars);
    EXPECT_EQ(shown, c.shown) << c.path << " in " << c.max_chars;
    EXPECT_LE(code_points(shown), c.max_chars) << c.path;
  }
  // Folders end at the system's separators: backslashes (and slashes) on
  // Windows, where a drive starts the path; on Windows a backslash is no
  // part of a name, elsewhere it is.
  const StyledCase styled[] = {
      {"C:\\Users\\me\\projects\\mandelbrot\\notes\\a.qrv", "\\/", "C:\\Users\\...\\notes\\a.qrv"},
      {"C:\\Users\\me/projects/mandelbrot\\notes/a.qrv", "\\/", "C:\\Users\\...\\notes/a.qrv"},
      {"\\\\server\\share\\deep\\deeper\\deepest\\x.qrv", "\\/",
       "\\\\server\\...\\deepest\\x.qrv"},
      {"Z:\\tmp\\win\\一个很长的中文目录名字\\数据 一.txt", "\\/", "Z:\\tmp\\...\\数据 一.txt"},
      {"/home/user/a\\b\\c\\d\\e\\f\\g\\h\\i\\j.qrv", "/", "a\\b\\c\\d\\e\\f\\g\\h\\i\\j.qrv"},
  };
  for (const StyledCase& c : styled) {
    const std::string shown = platform::abbreviate_path(c.path, 30, c.separators);
    EXPECT_EQ(shown, c.shown) << c.path;
    EXPECT_LE(code_points(shown), 30u) << c.path;
  }
  // Bytes that are not UTF-8 count as the one character each shows as.
  EXPECT_EQ(platform::abbreviate_path("/tmp/odd/dir\xFF/bad\xFF\xFEname.txt", 22, "/"),
            "/tmp/.../bad\xFF\xFEname.txt");
  EXPECT_EQ(platform::abbreviate_path("/tmp/\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\xF7\xF6.qrv", 10, "/"),
            "\xFF\xFE\xFD\xFC...qrv");
  // A 240-character file name does not widen the menu beyond the room.
  const std::string shown = platform::abbreviate_path("/tmp/" + long_name + ".qrv", 30);
  EXPECT_EQ(shown, std::string(14, 'n') + "..." + std::string(9, 'n') + ".qrv");
}

}  // namespace
