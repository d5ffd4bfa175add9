#pragma once
// CString: an owned, growable narrow (UTF-8) string with printf-style
// formatting. Always NUL-terminated; converts to const char* for the C calls.
#include <string>

#include "win32.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text ? text : "") {}  // NOLINT: implicit like the C string it holds
  CString(const std::string& text) : text_(text) {}       // NOLINT
  CString(char ch, int repeat) : text_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0u, ch) {}

  // Replaces the contents with the printf-style formatted text.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends the printf-style formatted text.
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Replaces the contents with string resource id; FALSE (and empty) when no
  // resource table knows it (see platform::set_string_resources).
  BOOL LoadString(UINT id);

  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  const char* GetString() const { return text_.c_str(); }
  operator const char*() const { return text_.c_str(); }  // NOLINT: used where C strings go
  const std::string& str() const { return text_; }
  char GetAt(int i) const { return text_.at(static_cast<std::size_t>(i)); }

  // Index of the first occurrence at or after start, -1 when none.
  int Find(const char* sub, int start = 0) const;
  int Find(char ch, int start = 0) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first, int count) const;
  CString Mid(int first) const;

  CString& operator+=(const CString& o) { text_ += o.text_; return *this; }
  CString& operator+=(const char* o) { text_ += (o ? o : ""); return *this; }
  CString& operator+=(char ch) { text_ += ch; return *this; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const CString& a, const CString& b) { return a.text_ != b.text_; }
  friend bool operator==(const CString& a, const char* b) { return a.text_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

 private:
  std::string text_;
};

namespace platform {
// The program's string table: returns the text of a string resource, or null
// when the id is unknown. The application registers one at start-up.
typedef const char* (*StringResourceLookup)(UINT id);
void set_string_resources(StringResourceLookup lookup);
const char* find_string_resource(UINT id);
}  // namespace platform
