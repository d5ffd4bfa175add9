/*
 * Decides which bytes of a text form well-formed UTF-8. One checker, sequence_length, serves both
 * public functions; they treat its 0 as a single stray byte, so they split a text at the same
 * places and move forward on each step.
 */
#include "utf8_text.h"

namespace platform {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed sequence that starts at text[at], or 0: the
// shortest form only, no surrogates, nothing above U+10FFFF.
std::size_t sequence_length(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Some leads narrow the second byte's range: E0 80 80 would be an overlong form, and ED A0 80
    // a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is rejected before its later bytes are read.
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!continuation(byte(i))) return 0;
  }
  return length;
}

}  // namespace

std::size_t utf8_char_end(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const std::size_t length = sequence_length(text, at);
  return at + (length ? length : 1);
}

std::string displayable_utf8(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = sequence_length(text, at);
    if (length) {
      shown.append(text, at, length);
      at += length;
    } else {
      // Only one byte is replaced, so C3 41 gives U+FFFD and then a readable 'A'.
      shown += kReplacement;
      ++at;
    }
  }
  return shown;
}

}  // namespace platform
