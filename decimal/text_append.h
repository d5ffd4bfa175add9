#pragma once
// Text appended to the end of a std::string as printf would write it, for the
// lines both programs build in memory and write out later. Every line is put
// together from pieces (append_pieces, append_fixed32) instead of a format:
// printf's format parsing and general conversion are a large part of a light
// point's time.
#include <string>

// Appends the decimal text of n, as printf's %d writes it.
void append_int(std::string& out, long long n);

// Appends the pieces one after the other: texts as "%s" and whole numbers as
// "%d" print them (a null text as "(null)").
inline void append_piece(std::string& out, const char* text) { out.append(text ? text : "(null)"); }
inline void append_piece(std::string& out, int number) { append_int(out, number); }
template <typename... Pieces>
void append_pieces(std::string& out, const Pieces&... pieces) {
  (append_piece(out, pieces), ...);
}

// Appends x as "%.32lf" writes it: an optional '-', the integer digits, '.'
// and 32 fraction digits of the exact value rounded to nearest with ties to
// even; infinities and NaNs as the C library's printf spells them.
void append_fixed32(std::string& out, double x);
