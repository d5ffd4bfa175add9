// Quorvane as a program, by where its standard output goes and how many jobs
// it computes with: the same files, pixels and boxes whether the allocation
// trace is written or not, the same trace (addresses aside) whether pixels are
// computed ahead or not, and a headless image path that cannot be written
// refused before the pass.
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "trace_text.h"

namespace {

namespace fs = std::filesystem;

// The start-up and the first 1500 pixels (six columns, some of them ten
// rounds long) of the first pass.
const char* const kPixels = "1500";

struct shell_run {
  int status = -1;
  std::string err, log, draw_coordinates, out, image;
};

// Runs command through the shell in a fresh folder named after suffix, with
// standard error in err.txt; collects what the run left there. stdout_to is
// the shell redirection of standard output; "out.txt" is read back.
shell_run run_in_folder(const std::string& suffix, const std::string& command,
                        const std::string& stdout_to) {
  const fs::path dir = child::fresh_folder(suffix);
  child::open_to_everyone(dir);  // for a run as an unprivileged user
  const std::string line = "cd '" + dir.string() + "' && " + command +
                           " 2>err.txt </dev/null " + stdout_to;
  shell_run r;
  const int raw = std::system(line.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = child::read_file(dir / "err.txt");
  r.log = child::read_file(dir / "log.txt");
  r.draw_coordinates = child::read_file(dir / "draw_coordinates.txt");
  r.out = child::read_file(dir / "out.txt");
  r.image = child::read_file(dir / "image.png");
  fs::remove_all(dir);
  return r;
}


std::string cut_pass(const char* jobs) {
  return std::string("QUORVANE_JOBS=") + jobs + " '" + QUORVANE_CUT_PASS_PATH + "' " + kPixels;
}

TEST(QuorvaneOutput, WhereverStandardOutputGoesTheFilesPixelsAndBoxesAreTheSame) {
  const shell_run file = run_in_folder("_file", cut_pass("4"), ">out.txt");
  ASSERT_EQ(file.status, 0) << file.err.substr(0, 500);
  ASSERT_NE(file.err.find("pixel 5 249 "), std::string::npos) << "the pass did not get far";
  EXPECT_NE(file.out.find("malloced at"), std::string::npos) << "a file gets the trace";

  struct Case {
    const char* name;
    const char* stdout_to;
  };
  for (const Case& c : {Case{"null", ">/dev/null"}, Case{"closed", ">&-"},
                        Case{"pipe", "| wc -c >out.txt"}, Case{"pipe_bytes", "| cat >out.txt"}}) {
    SCOPED_TRACE(c.name);
    const shell_run r = run_in_folder(std::string("_") + c.name, cut_pass("4"), c.stdout_to);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err == file.err) << "pixels and boxes differ: " << r.err.substr(0, 300);
    EXPECT_TRUE(r.log == file.log) << "log.txt differs";
    EXPECT_EQ(r.draw_coordinates, file.draw_coordinates);
    if (std::string(c.name) == "pipe") {
      EXPECT_EQ(std::stoul(r.out), file.out.size()) << "a pipe gets the whole trace";
    }
    if (std::string(c.name) == "pipe_bytes") {
      EXPECT_TRUE(without_addresses(r.out) == without_addresses(file.out))
          << "a pipe gets the trace a file gets";
    }
  }
}

TEST(QuorvaneOutput, PixelsComputedAheadWriteWhatTheSingleThreadWrites) {
  const shell_run single = run_in_folder("_single", cut_pass("1"), ">out.txt");
  ASSERT_EQ(single.status, 0);
  for (const char* jobs : {"2", "7"}) {
    SCOPED_TRACE(jobs);
    const shell_run ahead = run_in_folder(std::string("_jobs") + jobs, cut_pass(jobs), ">out.txt");
    EXPECT_EQ(ahead.status, 0);
    EXPECT_TRUE(ahead.err == single.err) << "pixels and boxes differ";
    EXPECT_TRUE(ahead.log == single.log) << "log.txt differs";
    EXPECT_EQ(ahead.draw_coordinates, single.draw_coordinates);
    EXPECT_TRUE(without_addresses(ahead.out) == without_addresses(single.out)) << "trace differs";
  }
}

TEST(QuorvaneOutput, JobCountThatIsNotANumberIsSaidOnceAndTheDefaultTaken) {
  const shell_run single = run_in_folder("_single", cut_pass("1"), ">/dev/null");
  ASSERT_EQ(single.status, 0);
  for (const char* jobs : {"0", "many", "4x", "257"}) {
    SCOPED_TRACE(jobs);
    const shell_run r = run_in_folder("_bad", cut_pass(jobs), ">/dev/null");
    EXPECT_EQ(r.status, 0);
    const std::string said = std::string("Quorvane: QUORVANE_JOBS=\"") + jobs +
                             "\" is not a whole number from 1 to 256; using ";
    ASSERT_EQ(r.err.compare(0, said.size(), said), 0) << r.err.substr(0, 200);
    const std::size_t rest = r.err.find('\n') + 1;
    EXPECT_TRUE(r.err.compare(rest, std::string::npos, single.err) == 0) << "said more than once";
    EXPECT_TRUE(r.log == single.log) << "log.txt differs";
  }
}

// An image path that cannot be written, a missing one, a named pipe as the
// image, a command line the program does not define (one usage line), and a
// document named on the command line that cannot be opened (its box goes to
// standard error, and the failed start-up ends the program).
TEST(QuorvaneOutput, HeadlessRunThatCannotStartEndsBeforeThePass) {
  struct Case {
    const char* setup;  // shell commands first
    const char* args;
    int status;
    const char* err;
  };
  const std::string usage = "usage: Quorvane [--headless FILE.png] [DOCUMENT]\n";
  const Case cases[] = {
      {"", "--headless /nonexistent/x.png", 74,
       "Quorvane: cannot create the image file /nonexistent/x.png: No such file or directory\n"},
      {"mkfifo pipe.png && ", "--headless pipe.png", 74,
       "Quorvane: cannot create the image file pipe.png: not a regular file (a named pipe, a device or a "
       "socket)\n"},
      {"", "--headless", 2, "Quorvane: --headless needs the name of the PNG file to write; "},
      {"", "--headless a.png --headless b.png", 2, "Quorvane: --headless given twice; "},
      {"", "--headless=o.png", 2, "Quorvane: unknown option \"--headless=o.png\"; "},
      {"", "--headless o.png one.qrv two.qrv", 2, "Quorvane: more than one document; "},
      {"", "--headless x.png missing.qrv", 3, "Quorvane: 无法打开文档“missing.qrv”。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const shell_run r = run_in_folder(
        "_refused", std::string(c.setup) + "timeout 120 '" + QUORVANE_PATH + "' " + c.args, ">/dev/null");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.status == 2 ? c.err + usage : std::string(c.err));
    EXPECT_EQ(r.log, "") << "no pass ran";
    EXPECT_EQ(r.draw_coordinates, "");
    EXPECT_EQ(r.image, "");
  }
}

// Outputs that fail during the pass: each is named once on standard error
// with the system's reason, the rest is written, and the status is 74.
TEST(QuorvaneOutput, AnOutputThatFailsIsNamedAndEndsWith74) {
  const std::string headless = std::string("timeout 300 '") + QUORVANE_PATH + "' --headless image.png";
  const std::string cut = std::string(QUORVANE_CUT_PASS_PATH) + " " + kPixels;
  struct Case {
    const char* name;
    std::string command, stdout_to;
    const char* says;
    bool image;  // a whole headless pass, whose image must be written
  };
  const Case cases[] = {
      // bash's ulimit -f counts blocks of 1024 bytes: log.txt stops at 1024000.
      {"a file-size limit", "bash -c \"ulimit -f 1000 && exec " + headless + "\"", ">/dev/null",
       "Quorvane: cannot write log.txt: File too large\n", true},
      {"log.txt a named pipe", "{ mkfifo log.txt && " + headless + "; s=$?; rm log.txt; (exit $s); }", ">/dev/null",
       "Quorvane: cannot write log.txt: not a regular file (a named pipe, a device or a socket)\n", true},
      {"the trace into a full device", cut, ">/dev/full",
       "Quorvane: cannot write standard output: No space left on device\n", false},
      {"the trace into a pipe whose reader left, SIGPIPE ignored",
       "bash -c \"trap '' PIPE; " + cut + " | head -c 100 >/dev/null; exit \\${PIPESTATUS[0]}\"", "",
       "Quorvane: cannot write standard output: Broken pipe\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shell_run r = run_in_folder("_failing", c.command, c.stdout_to);
    EXPECT_EQ(r.status, 74) << r.err.substr(0, 300);
    const std::size_t said = r.err.find(c.says);
    EXPECT_NE(said, std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find(c.says, said + 1), std::string::npos) << "named more than once";
    if (c.image) {
      EXPECT_NE(r.image, "") << "the image is written all the same";
      EXPECT_GT(r.draw_coordinates.size(), 0u);
    }
    if (std::string(c.name) == "a file-size limit") {
      EXPECT_EQ(r.log.size(), 1024000u);
    }
  }
}

// The whole headless pass under limits on memory and threads: workers and
// buffers that cannot be had cost workers, down to the pass thread alone, and
// the image and files are those of the pass thread alone without a limit.
// The limits are set in the shell that then becomes the program.
TEST(QuorvaneOutput, HeadlessPassUnderLimitsOnMemoryAndThreadsWritesTheSameFiles) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#endif
  const std::string program = std::string("'") + QUORVANE_PATH + "' --headless image.png";
  const shell_run alone = run_in_folder("_alone", "QUORVANE_JOBS=1 " + program, ">/dev/null");
  ASSERT_EQ(alone.status, 0) << alone.err;
  ASSERT_NE(alone.image, "");
  ASSERT_GT(alone.log.size(), 100u << 20) << "the pass logs every pixel";

  struct Case {
    const char* name;
    std::string command;
    bool unprivileged;  // the limit on threads binds only a user without the superuser's rights
  };
  const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  const Case cases[] = {
      {"memory_700MB", "bash -c \"ulimit -v 700000; exec " + program + "\"", false},
      {"memory_200MB_four_jobs", "bash -c \"ulimit -v 200000; QUORVANE_JOBS=4 exec " + program + "\"",
       false},
      {"memory_90MB", "bash -c \"ulimit -v 90000; exec " + program + "\"", false},
      {"no_thread", as_nobody + "bash -c \"ulimit -u 1; exec " + program + "\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.unprivileged && !child::runs_unprivileged(QUORVANE_PATH)) {
      std::printf("note: %s left out: the program cannot run unprivileged\n", c.name);
      continue;
    }
    const shell_run r = run_in_folder(std::string("_") + c.name, c.command, ">/dev/null");
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 500);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.image == alone.image) << "the images differ";
    EXPECT_TRUE(r.log == alone.log) << "log.txt differs: " << r.log.size() << " bytes";
    EXPECT_EQ(r.draw_coordinates, alone.draw_coordinates);
  }
}

}  // namespace
