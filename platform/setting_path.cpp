/*
 * Turns a path into text fit for one line of settings and back again. Plain paths pass through
 * untouched; the rest become a URI in which bytes outside a small kept set are written as %XX. The
 * prefix alone tells the reader which form it has, so both directions must agree on it.
 */
#include "setting_path.h"

#include <cctype>
#include <cstdio>

#include "utf8_text.h"

namespace platform {
namespace {

const char kUriStart[] = "file://";
constexpr std::size_t kUriStartSize = sizeof kUriStart - 1;

bool kept_as_is_in_uri(unsigned char c) {
  return std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
}

// Text that a line of a settings file holds unchanged.
bool plain_text(const std::string& path) {
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return displayable_utf8(path) == path;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string path_to_setting(const std::string& path) {
  if (plain_text(path) && path.compare(0, kUriStartSize, kUriStart) != 0) return path;
  std::string uri = kUriStart;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (kept_as_is_in_uri(byte)) {
      uri += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      uri += escape;
    }
  }
  return uri;
}

std::string path_from_setting(const std::string& setting) {
  if (setting.compare(0, kUriStartSize, kUriStart) != 0) return setting;
  std::string path;
  for (std::size_t i = kUriStartSize; i < setting.size(); ++i) {
    // An escape needs two hex digits after the '%'; without them the '%' is kept as an ordinary
    // character.
    const bool escape = setting[i] == '%' && i + 2 < setting.size();
    const int high = escape ? hex_value(setting[i + 1]) : -1;
    const int low = high >= 0 ? hex_value(setting[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += setting[i];
    }
  }
  return path;
}

}  // namespace platform
