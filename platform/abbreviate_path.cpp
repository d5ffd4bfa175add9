#include "abbreviate_path.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "utf8_text.h"

namespace platform {
namespace {

const char kEllipsis[] = "...";
constexpr std::size_t kEllipsisChars = 3;

// Where each character of text begins, as the screen shows them (a stray byte
// is a character of its own), and text's end last.
std::vector<std::size_t> char_starts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at = utf8_char_end(text, at)) starts.push_back(at);
  starts.push_back(text.size());
  return starts;
}

std::size_t chars_in(const std::string& text) { return char_starts(text).size() - 1; }

// The first n characters of text.
std::string first_chars(const std::string& text, std::size_t n) {
  const std::vector<std::size_t> starts = char_starts(text);
  return text.substr(0, starts[std::min(n, starts.size() - 1)]);
}

// The last n characters of text.
std::string last_chars(const std::string& text, std::size_t n) {
  const std::vector<std::size_t> starts = char_starts(text);
  const std::size_t count = starts.size() - 1;
  return text.substr(starts[count - std::min(n, count)]);
}

// A file name in at most max_chars characters: its beginning and its end
// (where the extension is) around the ellipsis.
std::string abbreviate_name(const std::string& name, std::size_t max_chars) {
  if (chars_in(name) <= max_chars) return name;
  const std::size_t kept = max_chars - kEllipsisChars;
  return first_chars(name, kept - kept / 2) + kEllipsis + last_chars(name, kept / 2);
}

// Where the root of path ends: after its leading separators, and where
// backslashes separate (Windows) after a drive's "C:" too.
std::size_t root_end(const std::string& path, const char* separators) {
  std::size_t at = 0;
  if (std::strchr(separators, '\\') && path.size() >= 2 && path[1] == ':') at = 2;
  while (at < path.size() && std::strchr(separators, path[at])) ++at;
  return at;
}

}  // namespace

std::string abbreviate_path(const std::string& path, std::size_t max_chars,
                            const char* separators) {
  if (chars_in(path) <= max_chars) return path;
  const std::size_t last_separator = path.find_last_of(separators);
  if (last_separator == std::string::npos) return abbreviate_name(path, max_chars);
  const std::string name = path.substr(last_separator + 1);
  // The start: the root, if any, and the first folder, with the separator
  // that follows it.
  const std::size_t first_folder_end = path.find_first_of(separators, root_end(path, separators));
  if (first_folder_end >= last_separator) return abbreviate_name(name, max_chars);
  const std::string start = path.substr(0, first_folder_end + 1) + kEllipsis;
  const std::size_t start_chars = chars_in(start);
  // The tail: from a separator on, as many last components as fit beside the
  // start.
  std::size_t tail_begin = last_separator;
  if (start_chars + chars_in(path.substr(tail_begin)) > max_chars) {
    return abbreviate_name(name, max_chars);
  }
  for (;;) {
    const std::size_t before = path.find_last_of(separators, tail_begin - 1);
    if (before == std::string::npos || before <= first_folder_end ||
        start_chars + chars_in(path.substr(before)) > max_chars) {
      break;
    }
    tail_begin = before;
  }
  return start + path.substr(tail_begin);
}

}  // namespace platform
