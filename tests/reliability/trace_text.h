#pragma once
// The allocation trace compared across runs.
#include <cctype>
#include <cstddef>
#include <string>

// The trace with its block addresses (which vary from run to run) left out:
// every "0x" followed by hex digits becomes "0x".
inline std::string without_addresses(const std::string& trace) {
  std::string out;
  out.reserve(trace.size());
  for (std::size_t i = 0; i < trace.size(); ++i) {
    out.push_back(trace[i]);
    if (trace[i] == '0' && i + 1 < trace.size() && trace[i + 1] == 'x') {
      out.push_back('x');
      i += 2;
      while (i < trace.size() && std::isxdigit(static_cast<unsigned char>(trace[i]))) ++i;
      --i;
    }
  }
  return out;
}
