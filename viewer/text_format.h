#pragma once
// printf-style formatting onto the end of a std::string, for the viewer's
// line groups, which are built in memory and written out later.
#include <string>

// Appends the text format and its arguments give to out.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends the pieces one after the other, as "%s" and "%d" would print them;
// the general formatter is slow on the long digit strings of the log lines.
inline void append_piece(std::string& out, const char* text) { out.append(text); }
void append_piece(std::string& out, int number);

template <typename... Pieces>
void append_pieces(std::string& out, const Pieces&... pieces) {
  (append_piece(out, pieces), ...);
}
