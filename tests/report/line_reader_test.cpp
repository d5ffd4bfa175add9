// Lines read through a buffer of any size, from any starting offset, come back
// whole and in order, with the offset of each and whether it had its line end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "line_reader.h"

namespace {

struct read_line {
  std::string text;
  std::uint64_t offset;
  bool terminated;
  bool operator==(const read_line& o) const {
    return text == o.text && offset == o.offset && terminated == o.terminated;
  }
};

// The lines of `content` from `begin` on, split the plain way; a line end is
// "\n" or "\r\n" (the files of a run on Windows).
std::vector<read_line> plain_lines(const std::string& content, std::size_t begin) {
  std::vector<read_line> out;
  std::size_t at = begin;
  while (at < content.size()) {
    std::size_t nl = content.find('\n', at);
    bool term = nl != std::string::npos;
    if (!term) nl = content.size();
    std::string text = content.substr(at, nl - at);
    if (term && !text.empty() && text.back() == '\r') text.pop_back();
    out.push_back({text, at, term});
    at = nl + 1;
  }
  return out;
}

TEST(LineReader, ReadsEveryLineWithAnyBufferSize) {
  std::string long_line(10000, 'x');
  const std::string contents[] = {
      "",
      "\n",
      "one\ntwo\n",
      "no end",
      "a\n\n\nb\n" + long_line + "\nc",
      long_line + long_line + "\n",
      "one\r\ntwo\r\n",
      "a\r\n\r\n\r\nb\r\n" + long_line + "\r\nc\r",
  };
  // Read through its descriptor alone: the name goes at once.
  std::string path = (std::filesystem::temp_directory_path() / "line_reader_test_XXXXXX").string();
  int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ::unlink(path.c_str());
  for (const std::string& content : contents) {
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    ASSERT_EQ(::pwrite(fd, content.data(), content.size(), 0), static_cast<ssize_t>(content.size()));
    for (std::size_t block : {1u, 7u, 4096u, 1u << 20}) {
      for (std::size_t begin : {std::size_t{0}, content.size() / 2}) {
        line_reader reader(fd, begin, content.size(), block);
        std::vector<read_line> got;
        std::string_view line;
        while (reader.next(line)) got.push_back({std::string(line), reader.line_offset(), reader.terminated()});
        EXPECT_EQ(got, plain_lines(content, begin)) << "block " << block << " begin " << begin;
      }
    }
  }
  ::close(fd);
}

}  // namespace
