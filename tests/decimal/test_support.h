#pragma once
// Helpers shared by the decimal tests: capturing standard output (the trace and
// error lines of the decimal types), masking the addresses in trace lines, exact
// values of decimal texts with GMP rationals, and random decimal texts.
#include <fcntl.h>
#include <gmp.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// Redirects file descriptor 1 (printf and std::cout alike) into a temporary
// file from construction until finish(), which returns what was written.
class StdoutCapture {
 public:
  StdoutCapture() {
    std::cout.flush();
    std::fflush(stdout);
    file_ = open_scratch_file();
    saved_ = dup(1);
    dup2(fileno(file_), 1);
  }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  ~StdoutCapture() { finish(); }

  std::string finish() {
    if (saved_ < 0) return text_;
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
    std::rewind(file_);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text_.append(buffer, n);
    std::fclose(file_);
    return text_;
  }

 private:
  // A new file of its own in the temporary folder (not tmpfile's: on Windows
  // that makes its files in the drive's root under names that processes
  // running at the same time share), whose name is gone by the time anything
  // is written to it: removed at once where an open file can be, else
  // (Windows) deleted by the system when its last descriptor closes. So a
  // captured call that ends the process leaves nothing behind.
  static std::FILE* open_scratch_file() {
    std::random_device random;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (;;) {
      const std::string path = (folder / ("stdout_capture_" + std::to_string(random()))).string();
#ifdef _WIN32
      const int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                           _S_IREAD | _S_IWRITE);
      if (fd < 0) continue;
      return _fdopen(fd, "w+b");
#else
      const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
      if (fd < 0) continue;
      unlink(path.c_str());
      return fdopen(fd, "w+b");
#endif
    }
  }

  std::FILE* file_ = nullptr;
  int saved_ = -1;
  std::string text_;
};

// The length of the pointer that printf's "%p" printed at text[i], 0 when
// none begins there: glibc's "0x" and hex digits or "(nil)"; MinGW-w64's
// sixteen hex digits.
inline std::size_t printed_address_length(const std::string& text, std::size_t i) {
  auto hex_run = [&text](std::size_t from) {
    std::size_t n = 0;
    while (from + n < text.size() && std::isxdigit(static_cast<unsigned char>(text[from + n]))) ++n;
    return n;
  };
#ifdef _WIN32
  if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) return 0;
  return hex_run(i) == 16 ? 16 : 0;
#else
  if (text.compare(i, 5, "(nil)") == 0) return 5;
  if (text.compare(i, 2, "0x") != 0) return 0;
  const std::size_t digits = hex_run(i + 2);
  return digits > 0 ? 2 + digits : 0;
#endif
}

// Replaces every printed pointer by "<p>".
inline std::string mask_addresses(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = printed_address_length(text, i)) {
      out += "<p>";
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The lines of text (without their '\n') that begin with prefix.
inline std::vector<std::string> lines_starting_with(const std::string& text,
                                                    const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
  return found;
}

// text without the lines that contain needle.
inline std::string without_lines_containing(const std::string& text, const std::string& needle) {
  std::string kept;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.find(needle) == std::string::npos) kept += line + '\n';
  return kept;
}

// A value's sign, digit string and point for table comparisons: "-" for a
// negative value, the digits ("(null)" when there is no string), "@" and the
// point field, e.g. "-00.5@2".
inline std::string describe_value(bool minus, const char* digits, int point) {
  return std::string(minus ? "-" : "") + (digits ? digits : "(null)") + "@" + std::to_string(point);
}

// An exact rational, owned.
class Rational {
 public:
  Rational() { mpq_init(q); }
  Rational(const Rational&) = delete;
  Rational& operator=(const Rational&) = delete;
  ~Rational() { mpq_clear(q); }
  std::string str() const {
    char* s = mpq_get_str(nullptr, 10, q);
    std::string out(s);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, out.size() + 1);
    return out;
  }
  mpq_t q;
};

// Sets q to the number spelled by text: decimal digits with at most one '.',
// either side of it possibly empty (the empty text is zero), negated when
// negative is set.
inline void set_decimal(mpq_t q, bool negative, const std::string& text) {
  std::string digits;
  std::size_t fraction = 0;
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    digits = text;
  } else {
    digits = text.substr(0, point) + text.substr(point + 1);
    fraction = text.size() - point - 1;
  }
  if (digits.empty()) digits = "0";
  mpz_set_str(mpq_numref(q), digits.c_str(), 10);
  mpz_ui_pow_ui(mpq_denref(q), 10, fraction);
  mpq_canonicalize(q);
  if (negative) mpq_neg(q, q);
}

// A random unsigned decimal text: 0 to max_int integer digits and, with a point
// about two times in three, 0 to max_frac fraction digits. Digits are all '0'
// now and then, so leading and trailing zeros and zeros of any width occur.
inline std::string random_decimal_text(std::mt19937_64& rng, int max_int, int max_frac) {
  std::uniform_int_distribution<int> int_width(0, max_int);
  std::uniform_int_distribution<int> frac_width(0, max_frac);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> one_in(0, 5);
  bool zeros_only = one_in(rng) == 0;
  bool sparse = one_in(rng) == 0;  // mostly zeros: long runs inside the number
  auto next_digit = [&] {
    if (zeros_only) return '0';
    if (sparse && one_in(rng) != 0) return '0';
    return static_cast<char>('0' + digit(rng));
  };
  std::string text;
  for (int i = int_width(rng); i > 0; --i) text += next_digit();
  if (one_in(rng) < 4) {
    text += '.';
    for (int i = frac_width(rng); i > 0; --i) text += next_digit();
  }
  return text;
}

// The status a parent sees after exit(-1): its low byte on POSIX, all of its
// 32 bits on Windows.
#ifdef _WIN32
constexpr int kStatusOfExitMinusOne = -1;
#else
constexpr int kStatusOfExitMinusOne = 255;
#endif

}  // namespace test_support
