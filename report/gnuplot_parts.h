#pragma once
// A gnuplot script of the report cut into parts that gnuplot can draw side by
// side, each in a process of its own.
#include <string>
#include <vector>

// Consecutive pictures of a script: the script's settings up to the first of
// them, then their own commands.
struct gnuplot_part {
  std::vector<std::string> outputs;  // the files their `set output "..."` name
  std::string script;
};

// `script` cut into at most `count` parts of about as many pictures each (a
// picture begins at a `set output` command), in order. A part holds every
// command before its first picture except those that draw (plot, multiplot and
// output commands), then the script's own commands from its first picture to
// its last. The report's scripts keep all their settings in set and unset
// commands, so each part draws its pictures as the whole script does. A script
// without an output is one part.
std::vector<gnuplot_part> gnuplot_parts(const std::string& script, int count);
