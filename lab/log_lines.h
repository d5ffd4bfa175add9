#pragma once
// The words of log.txt's lines that both programs write and the report reads
// back, each written once for all three.
#include <string_view>

namespace lab {

// The machine-double line of round k: its parts follow their labels as printf's
// "%.32lf" writes them, and the line ends there:
//   [machine float(k = 3)]real:<real>, imag:<imag>,z2:<|z|^2>
namespace machine_line {
constexpr std::string_view start = "[machine float(k = ";
constexpr std::string_view real = ")]real:";
constexpr std::string_view imag = ", imag:";
constexpr std::string_view z2 = ",z2:";
}  // namespace machine_line

}  // namespace lab
