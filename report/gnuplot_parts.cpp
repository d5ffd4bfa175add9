/*
 * Cuts a script into whole commands, finds those that open a picture and deals them out in
 * consecutive groups. One pass over the commands serves the groups in order: `done` moves forward
 * and `settings` grows with each part, so a later part also gets the settings made between the
 * pictures of earlier ones.
 */
#include "gnuplot_parts.h"

#include <algorithm>
#include <string_view>

namespace {

// The script's commands, each with its continuation lines (a line ending in '\').
std::vector<std::string> commands_of(const std::string& script) {
  std::vector<std::string> commands;
  std::string command;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find('\n', at);
    std::size_t next = end == std::string::npos ? script.size() : end + 1;
    std::string_view line(script.data() + at, (end == std::string::npos ? script.size() : end) - at);
    // The newline and the backslash stay in the command, so the commands joined in order give the
    // script back byte for byte.
    command.append(script, at, next - at);
    if (line.empty() || line.back() != '\\') {
      commands.push_back(std::move(command));
      command.clear();
    }
    at = next;
  }
  if (!command.empty()) commands.push_back(std::move(command));
  return commands;
}

bool begins_with(const std::string& text, std::string_view word) {
  if (text.compare(0, word.size(), word) != 0) return false;
  // The word must end there: plot followed by a space matches, plotted does not.
  return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\n';
}

// True for a command that draws or opens a picture rather than setting something.
bool draws(const std::string& command) {
  return begins_with(command, "plot") || begins_with(command, "set output") ||
         begins_with(command, "set multiplot") || begins_with(command, "unset multiplot");
}

}  // namespace

std::vector<gnuplot_part> gnuplot_parts(const std::string& script, int count) {
  const std::string marker = "set output \"";
  std::vector<std::string> commands = commands_of(script);
  std::vector<std::size_t> starts;
  for (std::size_t n = 0; n < commands.size(); ++n) {
    if (commands[n].compare(0, marker.size(), marker) == 0) starts.push_back(n);
  }
  if (starts.empty()) return {{{}, script}};
  std::size_t parts_wanted = std::min(starts.size(), static_cast<std::size_t>(std::max(1, count)));
  std::vector<gnuplot_part> parts;
  std::string settings;  // the setting commands before the current part
  std::size_t done = 0;
  for (std::size_t p = 0; p < parts_wanted; ++p) {
    // Integer division spreads the remainder: 10 pictures in 4 parts begin at 0, 2, 5 and 7, so
    // the parts get 2, 3, 2 and 3.
    std::size_t first = p * starts.size() / parts_wanted, last = (p + 1) * starts.size() / parts_wanted;
    for (; done < starts[first]; ++done) {
      if (!draws(commands[done])) settings += commands[done];
    }
    // The last part also takes what follows its last picture.
    std::size_t end = last < starts.size() ? starts[last] : commands.size();
    gnuplot_part part;
    part.script = settings;
    for (std::size_t n = starts[first]; n < end; ++n) part.script += commands[n];
    for (std::size_t k = first; k < last; ++k) {
      const std::string& line = commands[starts[k]];
      part.outputs.push_back(line.substr(marker.size(), line.find('"', marker.size()) - marker.size()));
    }
    parts.push_back(std::move(part));
  }
  return parts;
}
