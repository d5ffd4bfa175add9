// How texts that are not all UTF-8 (file names on a POSIX system) are shown,
// and how such a path is kept in the settings and given back.
#include "setting_path.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define FFFD "\xEF\xBF\xBD"

TEST(DisplayableUtf8, KeepsWellFormedTextAndShowsEveryStrayByteAsOneReplacement) {
  struct Case {
    const char* text;
    const char* shown;
  } const cases[] = {
      {"plain.txt", "plain.txt"},
      {"数据 一.txt", "数据 一.txt"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80.txt", "caf\xC3\xA9 \xF0\x9F\x98\x80.txt"},
      {"bad\xFF\xFEname.txt", "bad" FFFD FFFD "name.txt"},
      {"\x80lone continuation", FFFD "lone continuation"},
      {"cut at the end \xE4\xB8", "cut at the end " FFFD FFFD},
      {"overlong \xC0\xAF slash", "overlong " FFFD FFFD " slash"},
      {"surrogate \xED\xA0\x80", "surrogate " FFFD FFFD FFFD},
      {"beyond U+10FFFF \xF4\x90\x80\x80", "beyond U+10FFFF " FFFD FFFD FFFD FFFD},
      {"latin-1 caf\xE9!", "latin-1 caf" FFFD "!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::displayable_utf8(c.text), c.shown) << c.text;
    // Every character found is one the screen shows, a replacement included.
    const std::string text = c.text;
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); at = platform::utf8_char_end(text, at)) ++chars;
    const std::string shown = c.shown;
    std::size_t shown_chars = 0;
    for (char ch : shown) shown_chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_EQ(chars, shown_chars) << c.text;
  }
}

TEST(SettingPath, KeepsTextAsItIsAndAnyOtherBytesAsAFileUri) {
  struct Case {
    std::string path;
    std::string setting;
  } const cases[] = {
      {"/home/user/文档 测试.txt", "/home/user/文档 测试.txt"},
      {"C:\\Users\\me\\café.txt", "C:\\Users\\me\\café.txt"},
      {"/tmp/odd/dir\xFF/bad\xFF\xFEname.txt", "file:///tmp/odd/dir%FF/bad%FF%FEname.txt"},
      // An escape's own character, and text around bytes that are not UTF-8.
      {"/tmp/100%\xFF 数.txt", "file:///tmp/100%25%FF%20%E6%95%B0.txt"},
      // A line break would end the settings file's line.
      {"/tmp/two\nlines", "file:///tmp/two%0Alines"},
      // A path that reads as a kept URI is kept as one too.
      {"file://x", "file://file%3A//x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::path_to_setting(c.path), c.setting) << c.path;
    EXPECT_EQ(platform::path_from_setting(c.setting), c.path) << c.setting;
  }
  // A setting written by hand: a stray '%' stays.
  EXPECT_EQ(platform::path_from_setting("file:///tmp/50%"), "/tmp/50%");
  EXPECT_EQ(platform::path_from_setting("file:///tmp/%zz"), "/tmp/%zz");
}

}  // namespace
