#pragma once
// The layer's texts as wxWidgets takes them.
#include <wx/string.h>

#include <string>

#include "utf8_text.h"

namespace platform {
namespace wx {

// A UTF-8 text of the layer for the screen; bytes that are not UTF-8 (a file
// name in another encoding) show as U+FFFD instead of emptying the text.
inline wxString from_utf8(const std::string& text) {
  return wxString::FromUTF8(displayable_utf8(text).c_str());
}

}  // namespace wx
}  // namespace platform
