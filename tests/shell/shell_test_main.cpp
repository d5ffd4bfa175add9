// Entry point of the shell tests. They run the viewer's real windows on the
// wxWidgets backend, so they need an X display: the ctest fixture starts a
// private Xvfb server and names its display in the file that
// QUORVANE_DISPLAY_FILE points at; without that variable the DISPLAY of the
// environment is used. Listing the tests needs no display.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "wx_backend.h"

namespace {

// Sets DISPLAY from the fixture's file, when there is one; false when the
// file is named but cannot be read.
bool take_display_from_fixture() {
  const char* file = std::getenv("QUORVANE_DISPLAY_FILE");
  if (!file || !*file) return true;
  std::ifstream in(file);
  std::string display;
  if (!(in >> display)) {
    std::fprintf(stderr, "shell_tests: no display named in %s (did the Xvfb fixture run?)\n", file);
    return false;
  }
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

}  // namespace

// Read by LeakSanitizer in the sanitizer build: the memory that the desktop
// libraries under wxWidgets keep until the process ends (font caches, GLib's
// type system, the D-Bus connection) is theirs, not a leak of the layer. The
// same list as lsan.supp, which the runs of the program use.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (!take_display_from_fixture()) return 1;
  if (!platform::wx::start_wx(argc, argv)) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "shell_tests: cannot open the display %s\n", display ? display : "(unset)");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  platform::wx::stop_wx();
  return result;
}
