// Pellinor's files as named pipes: refused at once (opening one would wait for
// a reader that never comes), named on standard error, and the run ends 74
// with its standard output that of an unhindered run.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

TEST(PellinorNamedPipe, AsAFileIsRefusedAtOnceAndNamed) {
  const fs::path clean_dir = child::fresh_folder("_clean");
  const child::result clean = child::run(PELLINOR_PATH, {"499"}, clean_dir);
  ASSERT_EQ(clean.exit_status, 0);
  for (const char* file : {"log.txt", "log_zero.txt"}) {
    SCOPED_TRACE(file);
    const fs::path dir = child::fresh_folder(std::string("_") + file);
    ASSERT_EQ(::mkfifo((dir / file).c_str(), 0644), 0);
    // A bound for the run as it was, which waited for ever.
    const child::result r = child::run("/usr/bin/timeout", {"120", PELLINOR_PATH, "499"}, dir);
    EXPECT_EQ(r.exit_status, 74) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(std::string("Pellinor: cannot write ") + file +
                         ": not a regular file (a named pipe, a device or a socket)\n"),
              std::string::npos)
        << r.err.substr(0, 300);
    EXPECT_EQ(r.out, clean.out);
    EXPECT_TRUE(fs::is_fifo(dir / file));
    fs::remove_all(dir);
  }
  fs::remove_all(clean_dir);
}

}  // namespace
