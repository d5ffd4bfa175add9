// The floor of a whole run's writing: a new file of the given size written in
// 8 MiB write() calls from one block of log-like text, nothing computed. A
// run's time on all processors is set against this program's, writing as
// many bytes into the same folder (bench/ratio.sh).
//   write_floor <bytes> <new file>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t chunk_bytes = std::size_t{8} << 20;

// Writes all n bytes at data into fd; false on an error.
bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t done = write(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: write_floor <bytes> <new file>\n", stderr);
    return 2;
  }
  char* end = nullptr;
  const unsigned long long total = std::strtoull(argv[1], &end, 10);
  if (!end || *end != '\0' || argv[1][0] == '\0') {
    std::fputs("write_floor: the size is not a whole number of bytes\n", stderr);
    return 2;
  }
  const int fd = open(argv[2], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "write_floor: cannot create %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  std::vector<char> block(chunk_bytes);
  const char line[] = "MPFR value of real:-18980000000000000000000000000000, exp:1\n";
  for (std::size_t k = 0; k < block.size(); ++k) block[k] = line[k % (sizeof line - 1)];
  for (unsigned long long left = total; left > 0;) {
    const std::size_t n = left < chunk_bytes ? static_cast<std::size_t>(left) : chunk_bytes;
    if (!write_all(fd, block.data(), n)) {
      std::fprintf(stderr, "write_floor: writing %s: %s\n", argv[2], std::strerror(errno));
      close(fd);
      return 1;
    }
    left -= n;
  }
  if (close(fd) != 0) {
    std::fprintf(stderr, "write_floor: closing %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  return 0;
}
