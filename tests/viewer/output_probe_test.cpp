// Whether standard output can be read: the decision that switches the
// allocation trace, for each kind of descriptor it can be.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "output_probe.h"

namespace {

// Opens a descriptor of one kind; the second descriptor of a pair (pipe,
// socket) is kept open beside it and closed with it.
struct Descriptor {
  int fd = -1;
  int other = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
    if (other >= 0) close(other);
  }
};

TEST(OutputProbeTest, OnlyTheNullDeviceAndAClosedDescriptorAreNotObservable) {
  struct Case {
    const char* name;
    bool observable;
  };
  const Case cases[] = {{"null device", false}, {"closed", false},     {"file", true},
                        {"pipe", true},         {"socket", true},      {"zero device", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Descriptor d;
    const std::string name = c.name;
    if (name == "null device") {
      d.fd = open("/dev/null", O_WRONLY);
    } else if (name == "closed") {
      d.fd = open("/dev/null", O_WRONLY);
      close(d.fd);
    } else if (name == "file") {
      std::FILE* f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      d.fd = dup(fileno(f));
      std::fclose(f);
    } else if (name == "pipe") {
      int p[2];
      ASSERT_EQ(pipe(p), 0);
      d.fd = p[1];
      d.other = p[0];
    } else if (name == "socket") {
      int s[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
      d.fd = s[0];
      d.other = s[1];
    } else {
      d.fd = open("/dev/zero", O_WRONLY);  // a character device, but not the null one
    }
    ASSERT_GE(d.fd, 0);
    EXPECT_EQ(output_observable(d.fd), c.observable);
    if (name == "closed") d.fd = -1;
  }
}

}  // namespace
