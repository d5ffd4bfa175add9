/*
 * Converts between UTF-8 and UTF-16 in two calls to the system, the first for the length and the
 * second into a string of that size. Empty input returns early, before any call.
 */
#include "utf16_windows.h"

#include <windows.h>

namespace lab {

std::wstring wide_from_utf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], length);
  return wide;
}

std::string utf8_from_wide(const wchar_t* text) {
  if (!text || !*text) return std::string();
  // Length -1 means up to and including the NUL: "ab" counts 3.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], length, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL the count included
  return utf8;
}

}  // namespace lab
