// The bytes a text file gets: on Windows each line end as CR LF, as the C
// runtime's text mode writes it, elsewhere the lines as they are.
#include <string>

#include <gtest/gtest.h>

#include "append_file.h"

namespace {

TEST(FileText, LineEndsAreTheSystemsOwn) {
  struct Case {
    std::string lines;
    std::string windows;
  } cases[] = {
      {"", ""},
      {"no line end", "no line end"},
      {"(i,j)=(0, 0)\n", "(i,j)=(0, 0)\r\n"},
      {"a\nb\n\n\n", "a\r\nb\r\n\r\n\r\n"},
      {"\n", "\r\n"},
      {"kept\r\nas text mode\rkeeps it", "kept\r\r\nas text mode\rkeeps it"},
      {std::string("nul\0inside\n", 11), std::string("nul\0inside\r\n", 12)},
  };
  for (const Case& c : cases) {
    std::string room;
#ifdef _WIN32
    const std::string& expected = c.windows;
#else
    const std::string& expected = c.lines;
#endif
    EXPECT_EQ(std::string(lab::file_text(c.lines.data(), c.lines.size(), room)), expected) << c.lines;
    std::string written;
    EXPECT_EQ(lab::write_file_text(c.lines.data(), c.lines.size(),
                                   [&written](const char* data, std::size_t size) {
                                     written.append(data, size);
                                     return 0;
                                   }),
              0);
    EXPECT_EQ(written, expected) << c.lines;
  }
}

}  // namespace
