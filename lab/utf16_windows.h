#pragma once
// The one conversion between the programs' UTF-8 and Windows' UTF-16, for
// every path and text handed to the system's wide-character functions (the
// window layer's paths and the outputs lab opens alike). Windows only.
#ifdef _WIN32
#include <string>

namespace lab {

// text (UTF-8) as UTF-16.
std::wstring wide_from_utf8(const std::string& text);

// text (UTF-16, NUL-terminated; null for none) as UTF-8.
std::string utf8_from_wide(const wchar_t* text);

}  // namespace lab
#endif
