// The built pellinor-report on damaged, foreign and odd inputs: edited copies of a
// short run's files are refused unless the page's numbers stay what they were,
// files that are not plain files or hold huge lines are named quickly with little
// memory, the report folder is only ever a new one or an earlier report, and a
// gnuplot that fails or a stop signal leaves no report and no scratch folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "report_test_support.h"

// Runs the built report program as a child process on altered copies of one short run and checks
// its exit status, its message and what it leaves on disk. The tests mostly follow one path: copy
// the run, damage or replace something in the copy, start the program, then look for the expected
// text and for leftover folders. A plain run of the report gives the reference where numbers or
// sizes are compared. Helpers that mount a disk or change PATH undo it in their destructors, so
// their scope decides which child sees the change.
extern char** environ;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Follows the macros GCC predefines under -fsanitize. A sanitizer reserves huge address ranges and
// adds resident memory, so the tests that measure or limit memory consult this constant.
constexpr bool sanitized_build = true;
#else
constexpr bool sanitized_build = false;
#endif

namespace {

using namespace report_test;

// Column 118, rows 96 to 125: points that escape early and late and points that
// run all ten rounds.
const char* const run_files[] = {"log.txt", "log_zero.txt", "stdout.txt"};

class ReportInput : public SharedRunTest<ReportInput> {
 public:
  // First column, end column, first row, end row, with both ends exclusive: 119 - 118 is one
  // column and 126 - 96 is 30 rows, so the run has 30 points.
  static constexpr int block[4] = {118, 119, 96, 126};
  static constexpr const char* run_name = "report_input_run";
};

// Every file of a folder tree with its contents, to show that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(fs::symlink_status(dir))) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string key = fs::relative(e.path(), dir).string();
    // The link test is needed because is_regular_file looks through a link to its target. Folders,
    // links and special files get a fixed marker instead of contents, so a FIFO is not opened and
    // cannot block the test.
    files[key] = e.is_regular_file() && !e.is_symlink() ? read_text(e.path()) : "<not a file>";
  }
  return files;
}

// The numbers the page and its files show, without the sizes of the input files
// (a blank line more changes those and nothing else).
std::string shown_numbers(const fs::path& report) {
  std::string text;
  // These tables are taken whole, each under its file name, so a changed digit, a missing row or a
  // row that moved to another table makes the text differ.
  for (const char* f : {"points.csv", "growth.csv", "agreement.csv", "survivors.csv", "wrong.csv", "zero_tests.csv"}) {
    text += f + std::string(":\n") + read_text(report / f);
  }
  for (const csv_row& row : read_csv(report / "summary.csv")) {
    std::string item = row.at("item");
    // The run folder is left out as well because every edited copy lies at a path of its own,
    // which would differ from the reference even with equal numbers.
    if (item == "log_txt" || item == "log_zero_txt" || item == "stdout_txt" || item == "run_folder") continue;
    text += item + "=" + row.at("value") + "\n";
  }
  return text;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // A newline ends a line rather than separating two, so "a\n\nb\n" gives "a", "" and "b" with no
  // empty line after them. Text without a final newline gives the same lines as text with one.
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets a newline, the last too, so joining what split_lines returned restores a
  // newline-ended file byte for byte. An edit made between the two is then the only difference.
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// One way of damaging a file: changes `lines` with the random source, or returns
// false when the file offers nothing to change.
struct mutation_family {
  const char* name;
  // Edits in place. A true result means the copy is worth reporting on; a false one makes the
  // caller skip it.
  std::function<bool(std::vector<std::string>& lines, std::mt19937& pick)> apply;
};

// A uniform index from 0 to n - 1. n must be at least 1: with 0 the unsigned n - 1 wraps to the
// largest value and the index would lie outside the container.
std::size_t any_of(std::size_t n, std::mt19937& pick) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(pick); }

// A random non-blank line.
std::size_t some_line(const std::vector<std::string>& lines, std::mt19937& pick) {
  // Draws again until the line has text, so callers may index into it at once. At least one line
  // must be non-blank, or the loop does not end.
  for (;;) {
    std::size_t n = any_of(lines.size(), pick);
    if (!lines[n].empty()) return n;
  }
}

const mutation_family families[] = {
    {"a digit changed",
     [](std::vector<std::string>& lines, std::mt19937& pick) {
       // Each try picks a line and then a character in it, so digits in short lines are hit more
       // often than those in long ones. The limit ends the search in a file with few or no digits.
       for (int tries = 0; tries < 1000; ++tries) {
         std::string& l = lines[some_line(lines, pick)];
         std::size_t at = any_of(l.size(), pick);
         if (l[at] < '0' || l[at] > '9') continue;
         // any_of(9) gives 0 to 8, so the digit moves on by 1 to 9 modulo 10 and can never come
         // out unchanged. For example, '7' with a draw of 4 becomes (7 + 1 + 4) % 10 = '2'.
         l[at] = static_cast<char>('0' + (l[at] - '0' + 1 + any_of(9, pick)) % 10);
         return true;
       }
       return false;
     }},
    {"a line deleted",
     [](std::vector<std::string>& lines, std::mt19937& pick) {
       lines.erase(lines.begin() + static_cast<long>(some_line(lines, pick)));
       return true;
     }},
    {"a line repeated",
     [](std::vector<std::string>& lines, std::mt19937& pick) {
       std::size_t n = some_line(lines, pick);
       // The copy goes directly before its original, so the repeated lines are adjacent.
       lines.insert(lines.begin() + static_cast<long>(n), lines[n]);
       return true;
     }},
    {"two lines swapped",
     [](std::vector<std::string>& lines, std::mt19937& pick) {
       std::size_t a = some_line(lines, pick), b = some_line(lines, pick);
       // Swapping equal lines, or a line with itself, would leave the file as it was and test
       // nothing.
       if (lines[a] == lines[b]) return false;
       std::swap(lines[a], lines[b]);
       return true;
     }},
    {"junk inside a line",
     [](std::vector<std::string>& lines, std::mt19937& pick) {
       std::string& l = lines[some_line(lines, pick)];
       // Fifty copies of one character from '!' to 'z' (33 + 89 = 122). The range holds neither
       // blank nor newline, so the number of lines stays the same, and the junk goes before an
       // existing character, never at the line's end.
       l.insert(any_of(l.size(), pick), std::string(50, static_cast<char>('!' + any_of(90, pick))));
       return true;
     }},
};

struct mutated_file {
  const char* file;
  // Counted for each family: with five families, 30, 8 and 6 copies come to at most 5 * 44 = 220
  // runs of the report.
  int copies_per_family;
};

// An edit may pass in one of two ways: status 1 with the edited file named and no report folder,
// or status 0 with numbers equal to the reference. A report with other numbers is the failure this
// test looks for.
TEST_F(ReportInput, EveryEditThatChangesAShownNumberIsRefused) {
  fs::path base = fresh_folder("base");
  ASSERT_EQ(run_report({run_dir_->string(), (base / "report").string()}, base).status, 0);
  const std::string expected = shown_numbers(base / "report");
  const mutated_file targets[] = {{"log.txt", 30}, {"stdout.txt", 8}, {"log_zero.txt", 6}};
  // One fixed seed feeds all the edits in sequence, so a failing copy comes back on the next run.
  // Adding a family or changing a count shifts the draws of every later edit.
  std::mt19937 pick(20260101);
  int refused = 0, kept = 0;
  for (const mutated_file& target : targets) {
    std::vector<std::string> original = split_lines(read_text(*run_dir_ / target.file));
    for (const mutation_family& family : families) {
      for (int copy = 0; copy < target.copies_per_family; ++copy) {
        // Starts from the undamaged lines each time, so a copy carries exactly one edit and a
        // failure can be traced to it.
        std::vector<std::string> lines = original;
        if (!family.apply(lines, pick)) continue;
        fs::path dir = copy_of_run("m");
        write_text(dir / target.file, join_lines(lines));
        report_result r = run_report({"--jobs", "3", dir.string()}, dir);
        std::string what = std::string(target.file) + ", " + family.name + " (copy " + std::to_string(copy) + ")";
        if (r.status == 1) {
          ++refused;
          EXPECT_FALSE(fs::exists(dir / "report")) << what;
          EXPECT_NE(r.err.find(target.file), std::string::npos) << what << ": " << r.err;
        } else {
          ++kept;
          // Any status but 0 and 1 ends the test here, including one that stands for a crash,
          // since there would be no report to compare.
          ASSERT_EQ(r.status, 0) << what << ": " << r.err;
          EXPECT_EQ(shown_numbers(dir / "report"), expected) << what << " changed the numbers but was not refused";
        }
        fs::remove_all(dir);
      }
    }
  }
  std::printf("%d edited copies refused, %d reported with unchanged numbers\n", refused, kept);
  // Appended NUL bytes (what a power loss leaves) and a line longer than any
  // Pellinor writes are refused wherever they are.
  for (const char* file : run_files) {
    for (std::size_t tail : {std::size_t{1}, std::size_t{70000}}) {
      fs::path dir = copy_of_run("tail");
      write_text(dir / file, read_text(*run_dir_ / file) + std::string(tail, '\0'));
      report_result r = run_report({dir.string()}, dir);
      EXPECT_EQ(r.status, 1) << file << " with " << tail << " NUL bytes: " << r.err;
      EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
      fs::remove_all(dir);
    }
    fs::path dir = copy_of_run("long");
    std::string text = read_text(*run_dir_ / file);
    // The start of the first line that begins after the middle of the file, so the long line goes
    // between two whole lines and splits neither.
    std::size_t mid = text.find('\n', text.size() / 2) + 1;
    write_text(dir / file, text.substr(0, mid) + std::string(100000, '7') + "\n" + text.substr(mid));
    // Newlines before the one at mid - 1, plus two. In "a\nb\nc\n" the search from offset 3 finds
    // the newline there, mid is 4, one newline comes earlier, and the inserted line is indeed
    // number 3.
    long line = 2 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(mid) - 1, '\n'));
    report_result r = run_report({dir.string()}, dir);
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_NE(r.err.find(std::string(file) + ":" + std::to_string(line) + ": line too long"), std::string::npos)
        << r.err;
    fs::remove_all(dir);
  }
}

TEST_F(ReportInput, FilesOfDifferentRunsAreRefused) {
  fs::path other = fresh_folder("other");
  // Column 200, rows 10 to 19: it shares no point with the fixture's run, so its files are well
  // formed but belong to other points.
  make_run(other, 200, 201, 10, 20);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> change;
    const char* where;  // the file the message names
  } cases[] = {
      {"a foreign file as standard output", [](const fs::path& d) { fs::copy_file("/etc/passwd", d / "stdout.txt",
                                                                                  fs::copy_options::overwrite_existing); },
       "stdout.txt:1:"},
      {"another run's standard output",
       [&](const fs::path& d) { fs::copy_file(other / "stdout.txt", d / "stdout.txt", fs::copy_options::overwrite_existing); },
       "stdout.txt:"},
      {"another run's log_zero.txt",
       [&](const fs::path& d) {
         fs::copy_file(other / "log_zero.txt", d / "log_zero.txt", fs::copy_options::overwrite_existing);
       },
       "log_zero.txt:"},
      {"log_zero.txt cut short",
       [](const fs::path& d) {
         std::string z = read_text(d / "log_zero.txt");
         // Cuts just after a newline at or before the middle, so the remaining lines are whole and
         // only the missing ones can give the file away.
         write_text(d / "log_zero.txt", z.substr(0, z.rfind('\n', z.size() / 2) + 1));
       },
       "log_zero.txt:"},
      {"a status 0 for a stopped run",
       [](const fs::path& d) {
         std::string out = read_text(d / "stdout.txt");
         // Without the key prompt the output looks like that of a run stopped early, which the
         // status 0 written next contradicts.
         write_text(d / "stdout.txt", out.substr(0, out.rfind("Hit any key")));
         write_text(d / "exit_status.txt", "0\n");
       },
       "exit_status.txt:1:"},
      // A failed check ends the run before its key prompt.
      {"a failed check's status for a complete run",
       [](const fs::path& d) { write_text(d / "exit_status.txt", "253\n"); }, "exit_status.txt:1:"},
      {"a status 0 without standard output",
       [](const fs::path& d) {
         fs::remove(d / "stdout.txt");
         write_text(d / "exit_status.txt", "0\n");
       },
       "stdout.txt, which make run keeps beside it, is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = copy_of_run("mix");
    c.change(dir);
    report_result r = run_report({dir.string()}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "report"));
    fs::remove_all(dir);
  }
}

TEST_F(ReportInput, TheKeptExitStatusAndLastMessageSayHowTheRunEnded) {
  fs::path dir = copy_of_run("ended");
  std::string out = read_text(dir / "stdout.txt");
  // The prompt is removed so that the output agrees with status 74. With it left in, the status
  // would belong to a run that reached its end.
  write_text(dir / "stdout.txt", out.substr(0, out.rfind("Hit any key")));
  write_text(dir / "exit_status.txt", "74\n");
  // The page is expected to quote this message without the leading "Pellinor: ", after the words
  // "ended with 74: ".
  write_text(dir / "stderr.txt", "Pellinor: log.txt could not be written: No space left on device\n");
  report_result r = run_report({dir.string()}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read_text(dir / "report/index.html").find("ended with 74: log.txt could not be written: No space left on device"),
            std::string::npos);
}

// Runs the report with `args`, returning its status and its peak resident memory.
struct measured_run {
  // Stays -1 when the program could not be started or had to be killed at the deadline, so a check
  // for a real exit status fails in both cases.
  int status = -1;
  long max_rss_kb = 0;
  std::string err;
};

measured_run run_measured(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<std::string> argv{REPORT_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  // Pointers are taken only once argv is complete, because a vector that grows moves its strings.
  // argv must also outlive the spawn call.
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::string log = (dir / "measured.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  measured_run m;
  if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) != 0) return m;
  posix_spawn_file_actions_destroy(&actions);
  // A report that waits on a FIFO never ends: give up after a generous bound.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  struct rusage usage {};
  // wait4 reports the resource use together with the exit of this one child, so earlier children
  // of the test do not count in the peak. WNOHANG returns 0 while the child runs, which leaves
  // room for the deadline check.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      // Waits without WNOHANG this time, since a killed child stays a zombie until it is reaped.
      wait4(pid, &status, 0, &usage);
      m.err = "still running after 120 s";
      return m;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Linux gives ru_maxrss in KiB, the unit the limit in the test is written in.
  m.max_rss_kb = usage.ru_maxrss;
  m.err = read_text(log);
  return m;
}

TEST_F(ReportInput, OddFilesAreNamedQuicklyWithLittleMemory) {
  std::string log = read_text(*run_dir_ / "log.txt");
  // The start of the line after a "MPFR value of z^2:" line in the second half of the log, so that
  // what is inserted there falls inside a point and not between two.
  std::size_t in_point = log.find("\n", log.find("MPFR value of z^2:", log.size() / 2)) + 1;
  // The newlines before in_point plus one, which is the number of the line starting there and so
  // of the huge line put in its place.
  long point_line = 1 + static_cast<long>(std::count(log.begin(), log.begin() + static_cast<long>(in_point), '\n'));
  const struct {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> make;
    std::string where;
  } cases[] = {
      {"a FIFO as log.txt", "log.txt", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "log.txt: not a regular file"},
      {"a FIFO as log_zero.txt", "log_zero.txt", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
       "log_zero.txt: not a regular file"},
      {"a FIFO as stdout.txt", "stdout.txt", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
       "stdout.txt: not a regular file"},
      {"a folder as log.txt", "log.txt", [](const fs::path& p) { fs::create_directory(p); },
       "log.txt: not a regular file"},
      // Sparse files: their NUL bytes take no disk.
      {"a 300 MB tail of NUL bytes", "log.txt",
       [&](const fs::path& p) {
         write_text(p, log);
         // resize_file fills the extension with NUL bytes, which hold no newline. The whole tail
         // therefore counts as one line, numbered one past the log's newlines.
         fs::resize_file(p, log.size() + (300u << 20));
       },
       "log.txt:" + std::to_string(std::count(log.begin(), log.end(), '\n') + 1) + ": line too long"},
      {"a 200 MB line inside a point", "log.txt",
       [&](const fs::path& p) {
         write_text(p, log.substr(0, in_point));
         fs::resize_file(p, in_point + (200u << 20));
         // Opened for appending, so the newline that ends the huge line and the rest of the log
         // land after the hole and do not overwrite the start.
         std::ofstream rest(p, std::ios::binary | std::ios::app);
         rest << "\n" << log.substr(in_point);
       },
       "log.txt:" + std::to_string(point_line) + ": line too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = copy_of_run("odd");
    // The name has to be free first: mkfifo fails on an existing file, and a folder cannot take a
    // file's place.
    fs::remove(dir / c.file);
    c.make(dir / c.file);
    measured_run m = run_measured({"--jobs", "15", dir.string()}, dir);
    EXPECT_EQ(m.status, 1) << m.err;
    EXPECT_NE(m.err.find(c.where), std::string::npos) << m.err;
    // The bound README states: 16 MiB for every reading thread, 64 MiB besides
    // (a sanitizer's shadow memory and quarantine come on top of it).
    if (!sanitized_build) {
      // 15 threads * 16 MiB + 64 MiB = 304 MiB, or 311296 KiB. The 15 is the --jobs value passed
      // above, so the two must change together.
      EXPECT_LT(m.max_rss_kb, (15 * 16 + 64) * 1024);
    }
    fs::remove_all(dir);
  }
}

// True when the folder holds a scratch folder of the report.
bool has_scratch(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".partial-") != std::string::npos) return true;
  }
  return false;
}

// The report under `ulimit -v` of `kib`, with its status as a shell sees it.
report_result run_report_within(long kib, const std::vector<std::string>& args, const fs::path& dir) {
  // bash takes the first word after its script as $0 and the rest as "$@". exec then replaces the
  // shell by that program, so the limit, given in KiB, carries over and the status is the
  // program's own.
  return run_report(args, dir, {"/bin/bash", "-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\""});
}

TEST_F(ReportInput, UnderAMemoryLimitTheReportIsWholeOrSaysOutOfMemory) {
  if (sanitized_build) GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
  fs::path dir = copy_of_run("limit");
  bool fifteen_fit = false;
  // 19 limits from 40000 to 400000 KiB, each with one and with fifteen jobs, so that memory runs
  // out at many different points of the work.
  for (long kib = 40000; kib <= 400000; kib += 20000) {
    SCOPED_TRACE(kib);
    for (const char* jobs : {"1", "15"}) {
      fs::path out = dir / ("report-" + std::string(jobs));
      report_result r = run_report_within(kib, {"--jobs", jobs, dir.string(), out.string()}, dir);
      // Never ended by a signal (GMP's own allocation aborts the process): the
      // report, or its message for memory, or gnuplot's under the same limit.
      bool named = r.err.find("out of memory") != std::string::npos ||
                   r.err.find("limit on the address space, ulimit -v " + std::to_string(kib)) != std::string::npos;
      EXPECT_TRUE(r.status == 0 || (r.status == 1 && named))
          << "--jobs " << jobs << ": status " << r.status << ": " << r.err;
      // Holds in both directions: a success must leave the page, and a failure must not leave one
      // that could pass for a finished report.
      EXPECT_EQ(fs::exists(out / "index.html"), r.status == 0);
      EXPECT_FALSE(has_scratch(dir));
      // Without this the loop would also pass if every single limit ended in an out-of-memory
      // message.
      if (r.status == 0 && std::string(jobs) == "15") fifteen_fit = true;
      fs::remove_all(out);
    }
  }
  EXPECT_TRUE(fifteen_fit) << "no limit up to 400 MB let the report be written";
}

TEST_F(ReportInput, TheReportGoesOnlyIntoANewFolderOrAnEarlierReport) {
  fs::path dir = copy_of_run("folders");
  fs::create_directories(dir / "mine");
  write_text(dir / "mine/notes.txt", "my own notes");
  fs::create_directories(dir / "empty");
  ASSERT_EQ(run_report({dir.string(), (dir / "earlier").string()}, dir).status, 0);
  // One file the program did not write is enough to make an earlier report count as the user's
  // folder, so it must be refused until the file is gone.
  write_text(dir / "earlier/added.txt", "added by hand");
  // Apart from the run folder, so that nothing written for a test run appears in the snapshots
  // compared below.
  fs::path messages = fresh_folder("messages");
  fs::create_symlink(dir / "mine", dir / "link");
  const struct {
    const char* name;
    fs::path out;
  } refused[] = {
      {"the run folder", dir},
      {"the run folder by another path", dir / "mine" / ".."},
      {"a folder holding the run folder", dir.parent_path()},
      {"a folder of the user's", dir / "mine"},
      {"an empty folder", dir / "empty"},
      {"a plain file", dir / "log.txt"},
      {"a link to a folder", dir / "link"},
      {"an earlier report with a file added", dir / "earlier"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case and compared after it, so the words "nothing was changed" are
    // checked against the disk and not just read.
    auto before = snapshot(dir);
    report_result r = run_report({dir.string(), c.out.string()}, messages);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(dir), before);
  }
  // An earlier report is replaced; the user's file beside the reports stays.
  fs::remove(dir / "earlier/added.txt");
  std::string page = read_text(dir / "earlier/index.html");
  write_text(dir / "earlier/index.html", "stale");
  ASSERT_EQ(run_report({dir.string(), (dir / "earlier").string()}, dir).status, 0);
  // The planted "stale" has five bytes, so a page of the former size shows that index.html was
  // written again.
  EXPECT_EQ(read_text(dir / "earlier/index.html").size(), page.size());
  EXPECT_EQ(read_text(dir / "mine/notes.txt"), "my own notes");
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename().string().find(".partial-"), std::string::npos) << e.path();
    EXPECT_EQ(e.path().filename().string().find(".old-"), std::string::npos) << e.path();
  }
}

TEST_F(ReportInput, FolderArgumentsMeanWhatTheySay) {
  fs::path dir = copy_of_run("arguments");
  fs::path messages = fresh_folder("arguments_messages");
  const std::string run = dir.string();
  // The cases share one run folder and their order matters: the second creates dir/report, and the
  // third then replaces it as an earlier report. Status 1 is a folder that cannot be used, status
  // 2 a command line that is wrong in itself.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says;     // in the program's output
    fs::path report;      // the report folder that must then hold index.html, if any
  } cases[] = {
      {"a new folder with a trailing slash", {run, run + "/new//"}, 0, "Report of", dir / "new"},
      {"the default, both with trailing slashes", {run + "/", run + "/report/"}, 0, "Report of", dir / "report"},
      {"an earlier report named with a trailing slash", {run + "/", run + "/report/"}, 0, "Report of", dir / "report"},
      {"a folder inside folders that do not exist", {run, run + "/missing/dir/rep"}, 1,
       "missing/dir does not exist", {}},
      {"an empty report folder name", {run, ""}, 2, "an empty folder name", {}},
      {"an empty run folder name", {""}, 2, "an empty folder name", {}},
      {"help", {"--help"}, 0, "usage: pellinor-report [--jobs N] <run folder> [<report folder>]", {}},
      {"--jobs without its number", {"--jobs"}, 2, "usage:", {}},
      {"an option it does not know", {"--job", "2", run}, 2, "unknown option \"--job\"", {}},
      {"three folders", {run, run + "/a", run + "/b"}, 2, "usage:", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    report_result r = run_report(c.args, messages);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    if (!c.report.empty()) {
      EXPECT_TRUE(fs::is_regular_file(c.report / "index.html"));
    }
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      EXPECT_EQ(e.path().filename().string().find(".partial-"), std::string::npos) << e.path();
    }
  }
  // A refused command must not create folders on the way, neither the missing parents nor the
  // extra names of the three-folder case.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  for (const char* never : {"a", "b"}) EXPECT_FALSE(fs::exists(dir / never));
}

// A small file system of its own at a folder, removed on the way out; `mounted`
// is false where the test may not mount one.
class small_tmpfs {
 public:
  small_tmpfs(const fs::path& at, long kib) : at_(at) {
    fs::create_directories(at);
    // Mounting needs privileges the test may lack, so the error text is discarded and only the
    // command's status counts. The path stands in single quotes and must not contain one itself.
    std::string command = "mount -t tmpfs -o size=" + std::to_string(kib) + "k tmpfs '" + at.string() + "' 2>/dev/null";
    mounted_ = std::system(command.c_str()) == 0;
  }
  ~small_tmpfs() {
    // Unmounting drops the files with the disk but leaves the empty folder, which the next size
    // can use as its mount point again.
    if (mounted_) std::system(("umount '" + at_.string() + "'").c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// The report's size, in KiB, of the short run.
long report_kib(const fs::path& report) {
  long bytes = 0;
  for (const auto& e : fs::directory_iterator(report)) bytes += static_cast<long>(e.file_size());
  // Rounded down and then raised by one, so the result is never 0 and never less than the files
  // hold: 10000 bytes give 9 + 1 = 10.
  return bytes / 1024 + 1;
}

TEST_F(ReportInput, AFullDiskIsNamedAsSuchAndLeavesNothing) {
  fs::path dir = copy_of_run("full");
  ASSERT_EQ(run_report({dir.string()}, dir).status, 0);
  const long whole = report_kib(dir / "report");
  // Disks that fill at different places: the CSV files, the maps, gnuplot's
  // charts and figures, the page.
  for (double part : {0.02, 0.2, 0.4, 0.6, 0.8, 0.95}) {
    SCOPED_TRACE(part);
    fs::path disk = dir / "disk";
    // A share of the whole report, but at least 8 KiB. A small report times 0.02 could round down
    // to 0, which tmpfs takes as no limit at all.
    small_tmpfs tmpfs(disk, std::max(8L, static_cast<long>(whole * part)));
    if (!tmpfs.mounted()) GTEST_SKIP() << "this test may not mount a tmpfs";
    report_result r = run_report({dir.string(), (disk / "rep").string()}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    // A directory iterator equals the default one only when there is no entry left, so this rules
    // out a scratch folder as well as a partly written report.
    EXPECT_EQ(fs::directory_iterator(disk), fs::directory_iterator()) << "the disk still holds files";
  }
}

// A folder with a fake gnuplot first in PATH; the real PATH is put back after.
class fake_gnuplot {
 public:
  // Saves PATH before changing it; PATH must be set, since a string cannot be made from a null
  // pointer. With an empty body no script is written and PATH holds only the new folder, so no
  // gnuplot can be found.
  fake_gnuplot(const fs::path& dir, const std::string& body) : path_(std::getenv("PATH")) {
    fs::create_directories(dir);
    if (!body.empty()) {
      write_text(dir / "gnuplot", "#!/bin/sh\n" + body + "\n");
      fs::permissions(dir / "gnuplot", fs::perms::owner_all);
    }
    ::setenv("PATH", (dir.string() + (body.empty() ? "" : ":" + path_)).c_str(), 1);
  }
  ~fake_gnuplot() { ::setenv("PATH", path_.c_str(), 1); }

 private:
  std::string path_;
};

TEST_F(ReportInput, AChartNotDrawnIsAnErrorThatSaysWhatHappened) {
  ::setenv("PELLINOR_REPORT_GNUPLOT_SECONDS", "2", 1);
  // The time limit of 2 s set above keeps the hanging case short. The scripts run with the real
  // PATH behind the fake folder, so commands such as sleep still work.
  const struct {
    const char* name;
    const char* body;  // empty: no gnuplot in PATH at all
    const char* says;
  } cases[] = {
      {"hangs", "exec sleep 1000", "did not finish within 2 s"},
      {"exits 0 without drawing", "exit 0", "exited 0 but did not draw agreement.png"},
      {"killed by a signal", "kill -SEGV $$", "killed by signal 11"},
      {"fails", "echo 'no terminal pngcairo' >&2; exit 1", "failed with status 1"},
      {"not installed", "", "gnuplot cannot be started"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = copy_of_run("gnuplot");
    report_result r{};
    {
      // The inner block puts the real PATH back before the checks and before the next copy is
      // made.
      fake_gnuplot fake(dir / "bin", c.body);
      r = run_report({dir.string()}, dir);
    }
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "report"));
    EXPECT_FALSE(has_scratch(dir));
    fs::remove_all(dir);
  }
  ::unsetenv("PELLINOR_REPORT_GNUPLOT_SECONDS");
}

TEST_F(ReportInput, AStopSignalRemovesTheScratchFolder) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    fs::path dir = copy_of_run("stop");
    pid_t pid = 0;
    {
      // gnuplot runs in the scratch folder: its mark there shows the report is busy.
      // Each one also notes its process id, to show that none outlives the stop.
      fake_gnuplot fake(dir / "bin", "echo $$ >> '" + (dir / "gnuplots").string() + "'; touch started; exec sleep 1000");
      std::string run = dir.string();
      char* argv[] = {const_cast<char*>(REPORT_PATH), run.data(), nullptr};
      // The child receives its environment at the spawn, so PATH may be restored at the end of
      // this block while the report is still running.
      ASSERT_EQ(posix_spawn(&pid, REPORT_PATH, nullptr, nullptr, argv, environ), 0);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < deadline) {
      // The scratch folder's full name is not known here, so each entry of the run folder is tried
      // for the mark.
      for (const auto& e : fs::directory_iterator(dir)) started = started || fs::exists(e.path() / "started");
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(started);
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The program must end by its own exit with 130 for SIGINT or 143 for SIGTERM. A death by the
    // signal itself would mean it had no chance to clean up.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    std::istringstream gnuplots(read_text(dir / "gnuplots"));
    for (pid_t gnuplot = 0; gnuplots >> gnuplot;) {
      auto gone_by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Signal 0 delivers nothing and only tells whether the process exists. A killed gnuplot
      // whose parent has gone still exists until its new parent reaps it, hence the wait.
      while (::kill(gnuplot, 0) == 0 && std::chrono::steady_clock::now() < gone_by) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_NE(::kill(gnuplot, 0), 0) << "gnuplot " << gnuplot << " outlived the stop";
    }
    EXPECT_FALSE(has_scratch(dir));
    EXPECT_FALSE(fs::exists(dir / "report"));
    fs::remove_all(dir);
  }
}

}  // namespace
