// Comparison of two large texts (whole logs, megabytes) for GoogleTest that says
// where they first differ, instead of printing both or nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace test_support {

// The line of text that holds byte `at`, cut to at most 160 bytes around it.
inline std::string_view line_around(std::string_view text, std::size_t at) {
  const std::size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 == 0
  std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  const std::size_t start = at - begin > 80 ? at - 80 : begin;
  return text.substr(start, std::min<std::size_t>(end - start, 160));
}

// Success when expected and actual are the same bytes; otherwise a failure that
// names the first differing byte, its line (counted from 1) and both lines there.
inline testing::AssertionResult same_text(std::string_view expected, std::string_view actual) {
  if (expected == actual) return testing::AssertionSuccess();
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const std::size_t at = static_cast<std::size_t>(mismatch.first - expected.begin());
  const std::size_t line = 1 + static_cast<std::size_t>(
                                   std::count(expected.begin(), expected.begin() + at, '\n'));
  return testing::AssertionFailure()
         << "texts of " << expected.size() << " and " << actual.size()
         << " bytes first differ at byte " << at << ", line " << line << "\n  expected: \""
         << line_around(expected, at) << "\"\n  actual:   \"" << line_around(actual, at) << "\"";
}

}  // namespace test_support
