// open_closed_standard_descriptors in a child process per case: each closed
// standard descriptor comes back on /dev/null with the access its stream
// needs, an open one stays the file it was, and the next file opened gets a
// descriptor above 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "standard_descriptors.h"

namespace {

struct closed_case {
  const char* name;
  std::set<int> closed;
};

void PrintTo(const closed_case& c, std::ostream* os) { *os << c.name; }

// Whether descriptor fd is /dev/null opened with access mode.
bool on_null(int fd, int mode) {
  struct stat here, null;
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == mode && fstat(fd, &here) == 0 &&
         stat("/dev/null", &null) == 0 && here.st_rdev == null.st_rdev && S_ISCHR(here.st_mode);
}

// The case in a child: 0 when every expectation holds, else the number of
// the first one that failed.
int check_in_child(const std::set<int>& closed) {
  int before[3];
  struct stat kept[3];
  for (int fd = 0; fd < 3; ++fd) {
    before[fd] = closed.count(fd) ? -1 : fstat(fd, &kept[fd]);
    if (closed.count(fd)) close(fd);
  }
  open_closed_standard_descriptors();
  for (int fd = 0; fd < 3; ++fd) {
    if (closed.count(fd)) {
      if (!on_null(fd, fd == 0 ? O_RDONLY : O_WRONLY)) return 10 + fd;
      continue;
    }
    struct stat now;
    if (before[fd] != 0 || fstat(fd, &now) != 0 || now.st_ino != kept[fd].st_ino ||
        now.st_dev != kept[fd].st_dev)
      return 20 + fd;
  }
  const int next = open("/dev/null", O_RDONLY);
  return next > 2 ? 0 : 30;
}

class StandardDescriptors : public ::testing::TestWithParam<closed_case> {};

TEST_P(StandardDescriptors, ClosedOnesComeBackOnDevNull) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) _exit(check_in_child(GetParam().closed));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardDescriptors,
    ::testing::Values(closed_case{"NoneClosed", {}}, closed_case{"Stdin", {0}},
                      closed_case{"Stdout", {1}}, closed_case{"Stderr", {2}},
                      closed_case{"StdoutAndStderr", {1, 2}}, closed_case{"StdinAndStderr", {0, 2}},
                      closed_case{"All", {0, 1, 2}}),
    [](const ::testing::TestParamInfo<closed_case>& p) { return std::string(p.param.name); });

}  // namespace
