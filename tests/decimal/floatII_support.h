#pragma once
// Helpers for the my_floatII tests: standard-output capture, exact values
// through GMP, random operands, and a temporary working folder.
#include <gmp.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "my_floatII.h"
#include "scratch_folder.h"
#include "test_support.h"

namespace floatII_test {

// Runs fn with file descriptor 1 sent to `target` (a path); both the printf
// trace and std::cout land there in the order written.
template <class Fn>
void with_stdout_to(const char* target, Fn&& fn) {
  std::fflush(stdout);
  std::cout.flush();
  const int saved = dup(1);
  std::FILE* sink = std::fopen(target, "w");
  dup2(fileno(sink), 1);
  fn();
  std::fflush(stdout);
  std::cout.flush();
  dup2(saved, 1);
  close(saved);
  std::fclose(sink);
}

// Everything fn writes to standard output.
template <class Fn>
std::string capture_stdout(Fn&& fn) {
  test_support::StdoutCapture capture;
  fn();
  return capture.finish();
}

// Runs fn with its standard output discarded (long trace-on loops).
template <class Fn>
void quietly(Fn&& fn) {
  with_stdout_to("/dev/null", fn);
}

// The text with every printed address replaced by "@".
inline std::string mask_addresses(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = test_support::printed_address_length(text, i)) {
      out += '@';
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The exact rational value of x.
struct exact {
  mpq_t q;
  explicit exact(const my_floatII& x) {
    mpq_init(q);
    const char* d = x.digits && *x.digits ? x.digits : "0";
    mpz_set_str(mpq_numref(q), d, 10);
    mpz_ui_pow_ui(mpq_denref(q), 10, static_cast<unsigned long>(x.point_pos_r));
    mpq_canonicalize(q);
    if (x.minus) mpq_neg(q, q);
  }
  exact(const exact&) = delete;
  exact& operator=(const exact&) = delete;
  ~exact() { mpq_clear(q); }
  std::string text() const {
    char* s = mpq_get_str(nullptr, 10, q);
    std::string out(s);
    void (*free_fn)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &free_fn);
    free_fn(s, std::strlen(s) + 1);
    return out;
  }
};

// True when a and b have the same magnitude.
inline bool same_magnitude(const exact& a, const exact& b) {
  mpq_t x, y;
  mpq_init(x);
  mpq_init(y);
  mpq_abs(x, a.q);
  mpq_abs(y, b.q);
  const bool same = mpq_equal(x, y) != 0;
  mpq_clear(x);
  mpq_clear(y);
  return same;
}

// Literals of random sign and width, rich in leading and trailing zeros, runs
// of nines and zeros of both signs. Every literal has at least one digit.
class literal_source {
 public:
  explicit literal_source(unsigned long seed) : rng_(seed) {}

  std::string next(int max_width = 14) {
    std::string s;
    const int sign = pick(3);
    if (sign == 1) s += '-';
    if (sign == 2 && pick(4) == 0) s += '+';
    const int style = pick(6);  // 0: all zeros, 1: nines, else random
    const int int_len = pick(max_width + 1);
    const int frac_len = pick(max_width + 1);
    const bool point = frac_len > 0 || pick(4) == 0;
    s += digit_run(int_len, style, true);
    if (point) s += '.';
    s += digit_run(frac_len, style, false);
    if (int_len == 0 && frac_len == 0) s += '0';
    return s;
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  std::string digit_run(int len, int style, bool integer) {
    std::string run;
    for (int i = 0; i < len; ++i) {
      char c;
      if (style == 0) {
        c = '0';
      } else if (style == 1) {
        c = '9';
      } else {
        c = static_cast<char>('0' + pick(10));
        // Leading zeros of the integer part and trailing zeros of the fraction.
        if (integer && i < 2 && pick(3) == 0) c = '0';
        if (!integer && i >= len - 2 && pick(3) == 0) c = '0';
      }
      run += c;
    }
    return run;
  }
  std::mt19937_64 rng_;
};

// The seed of the randomized tests: FLOATII_SEED when set, else a fixed one.
inline unsigned long test_seed() {
  const char* env = std::getenv("FLOATII_SEED");
  return env ? std::strtoul(env, nullptr, 10) : 20261221UL;
}

// A fresh folder made the working directory for the object's lifetime.
class temp_workdir {
 public:
  temp_workdir() : previous_(std::filesystem::current_path()) {
    path_ = test_support::make_scratch_folder("floatII_dir_");
    std::filesystem::current_path(path_);
  }
  ~temp_workdir() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  temp_workdir(const temp_workdir&) = delete;
  temp_workdir& operator=(const temp_workdir&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The whole content of a file, "" when it cannot be read.
inline std::string file_text(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// approx with kept_out in the harness build; kept is -1 in the viewer build.
inline my_floatII approx_kept(int fx, int fy, int fd, const my_floatII& v, int extra, int* kept) {
#if DECIMAL_HARNESS
  return approx(fx, fy, fd, v, extra, kept);
#else
  *kept = -1;
  return approx(fx, fy, fd, v, extra);
#endif
}

inline std::string digits_text(const my_floatII& x) { return x.digits ? x.digits : "<null>"; }

}  // namespace floatII_test
