/*
 * Turns a setting's text into a worker count. The text is parsed strictly, 0 standing for no
 * usable number; the processor count then takes over, and text that was present but refused is
 * escaped and reported.
 */
#include "jobs_rule.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "host_resources.h"

namespace lab {

int parse_jobs(const char* text) {
  if (!text || !*text) return 0;
  int value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    // Checked after each digit, so value never passes 256 * 10 + 9 = 2569 and a long run of digits
    // cannot overflow.
    if (value > max_jobs) return 0;
  }
  return value;
}

std::string shown_setting(const char* text) {
  std::string shown;
  for (const char* p = text; *p; ++p) {
    // Unsigned, so bytes from 0x80 up are not taken for control characters.
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '\t': shown += "\\t"; break;
      case '\n': shown += "\\n"; break;
      case '\r': shown += "\\r"; break;
      case '"': shown += "\\\""; break;
      case '\\': shown += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          shown += hex;
        } else {
          shown += static_cast<char>(c);
        }
    }
  }
  return shown;
}

int jobs_from_setting(const char* program, const char* name, const char* text) {
  const int asked = parse_jobs(text);
  if (asked > 0) return asked;
  const int fallback = processors_available();
  static std::atomic<bool> said{false};
  // The flag is tested last, so an unset or empty setting does not use up the one message.
  if (text && *text && !said.exchange(true)) {
    std::fprintf(stderr, "%s: %s=\"%s\" is not a whole number from 1 to %d; using %d\n", program, name,
                 shown_setting(text).c_str(), max_jobs, fallback);
  }
  return fallback;
}

int jobs_from_environment(const char* program, const char* variable) {
  return jobs_from_setting(program, variable, std::getenv(variable));
}

}  // namespace lab
