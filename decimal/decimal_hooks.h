#pragma once
// What the decimal library asks of the program it is part of: the few things
// it does to the process rather than to a value. Each program sets them once
// at start-up (set_decimal_hooks), before any other thread computes; a hook
// left null keeps the library's own behaviour, given beside it below.
#include <cstddef>

struct decimal_hooks {
  // Ends the program with status (the harness variant's answer to an empty
  // literal, after its error line). It must not return: it ends the process
  // or throws. Default: standard output flushed, then std::exit(status).
  void (*end_program)(int status) = nullptr;
  // Writes one error line (size bytes, without its end of line) where the
  // program's standard output goes, and flushes it, for a thread that has no
  // capture (decimal_capture). Default: std::cout, ended by std::endl.
  void (*error_line)(const char* text, std::size_t size) = nullptr;
  // my_floatII's zero test found a zero (the harness variant); digits is its
  // digit string, "0" for an equal comparison. Default: zero_log_line.
  void (*zero_found)(const char* digits) = nullptr;
  // A digit string could not be had; the value is left without one and its
  // "ERROR:no memory space" line follows. Default: nothing.
  void (*memory_exhausted)() = nullptr;
};

// Installs hooks for the whole process (null members: the defaults).
void set_decimal_hooks(const decimal_hooks& hooks);

// The hooks in force, as installed (null members stand for the defaults).
const decimal_hooks& installed_decimal_hooks();

// The library's calls into the hooks.
[[noreturn]] void decimal_end_program(int status);
void decimal_zero_found(const char* digits);
// Says that a digit string could not be had: the memory hook, then the line
// "ERROR:no memory space", with " <site>" after it for the two sites that
// number theirs (my_floatI from parts: 2, from a literal: 3).
void decimal_no_memory_line(int site = 0);
