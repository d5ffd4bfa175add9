#pragma once
// Reading a line of the laboratory's CSV files (the study's points.csv, the
// report's tables): plain fields between commas, never quoted.
#include <string>
#include <string_view>
#include <vector>

namespace lab {

// The fields of one line, one more than its commas (an empty line is one
// empty field).
inline std::vector<std::string> csv_fields(std::string_view line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = line.find(',', from);
    out.emplace_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

}  // namespace lab
