#pragma once
// Texts the layer shows are UTF-8; file names on a POSIX system are whatever
// bytes it allows, and reach the screen through these two rules.
#include <cstddef>
#include <string>

namespace platform {

// Where the character that begins at byte `at` of text ends: after a whole
// well-formed UTF-8 sequence, or after one byte when none begins there (a
// stray byte is a character of its own, shown as U+FFFD).
std::size_t utf8_char_end(const std::string& text, std::size_t at);

// The text as it is shown: every byte that is not part of a well-formed
// UTF-8 sequence becomes U+FFFD, so a file name in another encoding keeps its
// readable part and its length instead of vanishing.
std::string displayable_utf8(const std::string& text);

}  // namespace platform
