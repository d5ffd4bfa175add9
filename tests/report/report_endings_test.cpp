// pellinor-report on runs that the built Pellinor really wrote, kept by make
// run's wrapper (stdout.txt, stderr.txt, exit_status.txt), each ended one of the
// ways a run can end: at the key prompt by a key, Ctrl-C or SIGKILL, in a
// column by Ctrl-C or SIGKILL, and after the whole grid with status 74 because
// a file-size limit, a full disk or unwritable files stopped its log. (A disk
// that also fills under the wrapper's own files is the wrapper's to report.)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "report_test_support.h"

namespace {

using namespace report_test;

constexpr uid_t nobody_user = 65534;
constexpr gid_t nobody_group = 65534;

// How the test ends a run, once it is under way.
enum class end_by { key, interrupt, kill };

struct run_setup {
  int first_column = 498;          // 498: two columns escaping in round 0, under a second
  bool one_worker = false;         // PELLINOR_JOBS=1: from column 22, a run of many seconds
  long file_size_limit = 0;        // bytes, 0: none
  bool unprivileged = false;       // as user nobody
  const char* wait_for = "";       // stdout.txt text to wait for before the end; empty: none
  end_by end = end_by::key;
};

// Waits up to a minute for `ready`; false when it never held.
bool wait_until(const std::function<bool()>& ready) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The Pellinor process in process group `group`, 0 when none is there.
pid_t pellinor_in_group(pid_t group) {
  std::error_code ec;
  fs::path program = fs::canonical(PELLINOR_PATH, ec);
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = std::stoi(name);
    std::error_code link;
    if (::getpgid(pid) == group && fs::read_symlink(e.path() / "exe", link) == program) return pid;
  }
  return 0;
}

// Runs Pellinor through make run's wrapper into `dir`, in a process group of
// its own with standard input a pipe, ends it as `setup` says and returns the
// wrapper's exit status (the program's).
int run_and_end(const fs::path& dir, const run_setup& setup, std::string& error) {
  int input[2];
  if (::pipe(input) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(input[0], 0);
    ::close(input[0]);
    ::close(input[1]);
    int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, 1);
    ::dup2(null_fd, 2);
    if (setup.file_size_limit > 0) {
      rlimit limit{static_cast<rlim_t>(setup.file_size_limit), static_cast<rlim_t>(setup.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (setup.one_worker) ::setenv("PELLINOR_JOBS", "1", 1);
    if (setup.unprivileged &&
        (::setgroups(0, nullptr) != 0 || ::setgid(nobody_group) != 0 || ::setuid(nobody_user) != 0)) {
      ::_exit(125);
    }
    std::string column = std::to_string(setup.one_worker ? 22 : setup.first_column);
    execl("/bin/bash", "bash", RUN_IN_FOLDER_PATH, "pellinor", dir.parent_path().c_str(), dir.c_str(), PELLINOR_PATH,
          column.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(input[0]);
  auto shows = [&](const std::string& text) {
    return [&dir, text] { return read_text(dir / "stdout.txt").find(text) != std::string::npos; };
  };
  if (*setup.wait_for && !wait_until(shows(setup.wait_for))) error = std::string("stdout.txt never showed ") + setup.wait_for;
  switch (setup.end) {
    case end_by::key:
      if (::write(input[1], "x", 1) != 1) error = "the key could not be given";
      break;
    case end_by::interrupt:
      ::kill(-pid, SIGINT);  // as the terminal sends Ctrl-C to its foreground group
      break;
    case end_by::kill: {
      pid_t pellinor = 0;
      if (!wait_until([&] { return (pellinor = pellinor_in_group(pid)) != 0; })) error = "Pellinor not found";
      if (pellinor) ::kill(pellinor, SIGKILL);
      break;
    }
  }
  ::close(input[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file system of its own at a folder, a few hundred KiB, removed on the way
// out; `mounted` is false where the test may not mount one.
class small_disk {
 public:
  small_disk(const fs::path& at, long kib) : at_(at) {
    fs::create_directories(at);
    mounted_ = std::system(("mount -t tmpfs -o size=" + std::to_string(kib) + "k tmpfs '" + at.string() +
                            "' 2>/dev/null").c_str()) == 0;
  }
  ~small_disk() {
    if (mounted_) std::system(("umount '" + at_.string() + "'").c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// True when user nobody may run the built program (a build folder inside a
// private home folder cannot be).
bool nobody_runs_pellinor() {
  pid_t pid = ::fork();
  if (pid == 0) {
    bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(nobody_group) == 0 && ::setuid(nobody_user) == 0;
    ::_exit(dropped && ::access(PELLINOR_PATH, X_OK) == 0 && ::access(RUN_IN_FOLDER_PATH, R_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ending_case {
  const char* name;
  run_setup setup;
  int run_status;                // what exit_status.txt must hold
  std::vector<int> report_status;  // the report's, one of these
  const char* page_says;         // how the page says the run ended
  enum { none, small_disk_needed, unwritable_files } place = none;
};

TEST(ReportOfARealRun, EveryWayARunEndsGivesAReport) {
  const ending_case cases[] = {
      {"a key at the prompt", {}, 0, {0}, "complete: it ended with the key prompt"},
      {"Ctrl-C at the prompt", {498, false, 0, false, "Hit any key to exit...", end_by::interrupt}, 130, {0},
       "ended with 130: stopped by signal 2 (Interrupt) at its key prompt, after the whole grid"},
      {"SIGKILL at the prompt", {498, false, 0, false, "Hit any key to exit...", end_by::kill}, 137, {0},
       "ended with 137: stopped by signal 9 (Killed) at its key prompt"},
      {"Ctrl-C in a column", {22, true, 0, false, " Iterate ", end_by::interrupt}, 130, {0},
       "ended with 130: stopped by signal 2 (Interrupt) before the end of the grid"},
      // A killed run's files are byte prefixes: the log may end inside a point.
      {"SIGKILL in a column", {22, true, 0, false, " Iterate ", end_by::kill}, 137, {0, 3},
       "ended with 137: stopped by signal 9 (Killed) before the end of the grid"},
      {"a file-size limit", {498, false, 400 << 10, false, "", end_by::key}, 74, {3},
       "ended with 74: cannot write log.txt: File too large"},
      {"a full disk", {498, false, 0, false, "", end_by::key}, 74, {3},
       "log.txt: No space left on device (the whole grid was walked)", ending_case::small_disk_needed},
      {"files it may not write", {498, false, 0, true, "", end_by::key}, 74, {3},
       "ended with 74: cannot write log.txt: Permission denied; cannot write log_zero.txt: Permission denied",
       ending_case::unwritable_files},
  };
  fs::path root = fresh_folder("runs");
  for (const ending_case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path place = root / std::to_string(&c - cases);
    fs::path dir = place / "run";
    std::unique_ptr<small_disk> disk;
    fs::create_directories(dir);
    if (c.place == ending_case::small_disk_needed) {
      // Pellinor's two files on a disk with room for half the log; the wrapper's
      // files beside them keep what it says of the run.
      disk = std::make_unique<small_disk>(place / "disk", 384);
      if (!disk->mounted()) {
        std::printf("skipped \"%s\": this test may not mount a tmpfs\n", c.name);
        continue;
      }
      for (const char* f : {"log.txt", "log_zero.txt"}) fs::create_symlink(place / "disk" / f, dir / f);
    }
    if (c.place == ending_case::unwritable_files) {
      if (!nobody_runs_pellinor()) {
        std::printf("skipped \"%s\": user nobody cannot run the built program\n", c.name);
        continue;
      }
      // The folder is open to the run; the two files Pellinor appends to are not.
      for (const char* f : {"log.txt", "log_zero.txt"}) {
        write_text(dir / f, "");
        fs::permissions(dir / f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      }
      fs::permissions(dir, fs::perms::all);
    }
    std::string error;
    int status = run_and_end(dir, c.setup, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(status, c.run_status);
    EXPECT_EQ(read_text(dir / "exit_status.txt"), std::to_string(c.run_status) + "\n");
    // The report goes beside the run, off a full disk.
    report_result r = run_report({"--jobs", "4", dir.string(), (root / (std::to_string(&c - cases) + "-report")).string()},
                                 root);
    EXPECT_NE(std::find(c.report_status.begin(), c.report_status.end(), r.status), c.report_status.end())
        << "status " << r.status << ": " << r.err;
    std::string page = read_text(root / (std::to_string(&c - cases) + "-report") / "index.html");
    EXPECT_NE(page.find(c.page_says), std::string::npos) << r.err;
  }
  fs::remove_all(root);
}

}  // namespace
