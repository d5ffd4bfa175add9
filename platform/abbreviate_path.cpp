#include "abbreviate_path.h"

namespace platform {
namespace {

const char kEllipsis[] = "...";
constexpr std::size_t kEllipsisChars = 3;

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t chars_in(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += continuation_byte(c) ? 0 : 1;
  return n;
}

// The first n characters of text.
std::string first_chars(const std::string& text, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if (!continuation_byte(text[end]) && seen++ == n) break;
  }
  return text.substr(0, end);
}

// The last n characters of text.
std::string last_chars(const std::string& text, std::size_t n) {
  std::size_t begin = text.size();
  for (std::size_t seen = 0; begin > 0 && seen < n;) {
    --begin;
    if (!continuation_byte(text[begin])) ++seen;
  }
  return text.substr(begin);
}

// A file name in at most max_chars characters: its beginning and its end
// (where the extension is) around the ellipsis.
std::string abbreviate_name(const std::string& name, std::size_t max_chars) {
  if (chars_in(name) <= max_chars) return name;
  const std::size_t kept = max_chars - kEllipsisChars;
  return first_chars(name, kept - kept / 2) + kEllipsis + last_chars(name, kept / 2);
}

}  // namespace

std::string abbreviate_path(const std::string& path, std::size_t max_chars) {
  if (chars_in(path) <= max_chars) return path;
  const std::size_t last_slash = path.find_last_of('/');
  if (last_slash == std::string::npos) return abbreviate_name(path, max_chars);
  const std::string name = path.substr(last_slash + 1);
  // The start: the root, if any, and the first folder.
  const std::size_t first_folder_end = path.find('/', path[0] == '/' ? 1 : 0);
  const std::string start = path.substr(0, first_folder_end) + "/" + kEllipsis;
  const std::size_t start_chars = chars_in(start);
  // The tail: from a slash on, as many last components as fit beside the start.
  std::size_t tail_begin = last_slash;
  if (first_folder_end < last_slash && start_chars + chars_in(path.substr(tail_begin)) <= max_chars) {
    for (;;) {
      const std::size_t before = path.rfind('/', tail_begin - 1);
      if (before == std::string::npos || before <= first_folder_end ||
          start_chars + chars_in(path.substr(before)) > max_chars) {
        break;
      }
      tail_begin = before;
    }
    return start + path.substr(tail_begin);
  }
  return abbreviate_name(name, max_chars);
}

}  // namespace platform
