/*
 * Formats, searches, slices and loads the text that CString holds. Both formatting methods share
 * one helper that builds a complete std::string before text_ is changed, while the slicing methods
 * cut down out-of-range requests and return new strings. LoadString goes through a process-wide
 * lookup pointer, so it finds nothing until set_string_resources has registered one.
 */
#include "afx_string.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Formats into a std::string, however long the result.
std::string vformat(const char* format, va_list args) {
  // The sizing call uses up args, so the writing call needs its own copy.
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  std::string out;
  if (needed > 0) {
    // vsnprintf also writes a terminator: for "abc" needed is 3, the buffer holds 4 and assign
    // takes 3.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    out.assign(buffer.data(), static_cast<std::size_t>(needed));
  }
  va_end(again);
  return out;
}

platform::StringResourceLookup g_string_lookup = nullptr;

}  // namespace

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  text_ = vformat(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  text_ += vformat(format, args);
  va_end(args);
}

BOOL CString::LoadString(UINT id) {
  const char* text = platform::find_string_resource(id);
  text_ = text ? text : "";
  // Tests the pointer, so a resource whose text is empty still counts as found.
  return text != nullptr;
}

int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || static_cast<std::size_t>(start) > text_.size()) return -1;
  const std::size_t at = text_.find(sub, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch, int start) const {
  if (start < 0 || static_cast<std::size_t>(start) > text_.size()) return -1;
  const std::size_t at = text_.find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(text_.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  const std::size_t n = static_cast<std::size_t>(count);
  // Without the size test the unsigned subtraction could wrap and substr would throw. Right(2) of
  // "hello" starts at 3 and gives "lo".
  return CString(n >= text_.size() ? text_ : text_.substr(text_.size() - n));
}

CString CString::Mid(int first, int count) const {
  // A negative start moves to 0 without shortening count: Mid(-2, 3) of "hello" gives "hel".
  if (first < 0) first = 0;
  if (count <= 0 || static_cast<std::size_t>(first) >= text_.size()) return CString();
  return CString(text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const {
  if (first < 0) first = 0;
  if (static_cast<std::size_t>(first) >= text_.size()) return CString();
  return CString(text_.substr(static_cast<std::size_t>(first)));
}

namespace platform {

void set_string_resources(StringResourceLookup lookup) { g_string_lookup = lookup; }

const char* find_string_resource(UINT id) { return g_string_lookup ? g_string_lookup(id) : nullptr; }

}  // namespace platform
