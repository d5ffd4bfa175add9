// Pellinor's key prompt on a terminal (a pseudo-terminal child): one key ends
// the run without Enter and is not echoed, and the terminal's settings are
// back afterwards, also when a signal ends the program at the prompt.
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct terminal_run {
  int status = -1;
  bool ended = false;      // within the time allowed
  std::string after_key;   // what the terminal showed after the key was sent
  tcflag_t modes_at_prompt = 0, modes_after = 0;
};

constexpr tcflag_t key_modes = ICANON | ECHO;

// Reads what the child writes for up to timeout_ms; appends it to text.
void read_for(int master, std::string& text, int timeout_ms) {
  pollfd p{master, POLLIN, 0};
  char buffer[4096];
  while (::poll(&p, 1, timeout_ms) > 0) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// Runs Pellinor past the grid's end (straight to the prompt) on a terminal;
// once it has cleared the modes of key_modes, sends input; waits for its end.
terminal_run run_at_prompt(const std::string& input) {
  terminal_run r;
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return r;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pellinor_key_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    if (::login_tty(slave) != 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl(PELLINOR_PATH, PELLINOR_PATH, "500", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The parent keeps the terminal's own side open to look at its settings.
  std::string shown;
  termios modes{};
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    read_for(master, shown, 10);
    if (::tcgetattr(slave, &modes) == 0 && (modes.c_lflag & key_modes) == 0) break;
    if (std::chrono::steady_clock::now() > give_up) break;
  }
  r.modes_at_prompt = modes.c_lflag & key_modes;
  if (::write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return r;
  for (int waited = 0; waited < 2000 && !r.ended; waited += 10) {
    read_for(master, r.after_key, 10);
    r.ended = ::waitpid(pid, &r.status, WNOHANG) == pid;
  }
  if (!r.ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &r.status, 0);
  }
  if (::tcgetattr(slave, &modes) == 0) r.modes_after = modes.c_lflag & key_modes;
  ::close(slave);
  ::close(master);
  std::filesystem::remove_all(dir);
  return r;
}

TEST(PellinorKeyPrompt, OnATerminalOneKeyEndsTheRun) {
  struct Case {
    const char* name;
    std::string input;
    int signal;  // 0: the run ends with status 0
  } cases[] = {
      {"a letter", "x", 0},
      {"a blank", " ", 0},
      {"Ctrl-C", "\x03", SIGINT},
      {"Ctrl-\\", "\x1c", SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal_run r = run_at_prompt(c.input);
    EXPECT_EQ(r.modes_at_prompt, 0u) << "the key is read in canonical mode or with echo";
    ASSERT_TRUE(r.ended) << "the key did not end the run";
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
      EXPECT_EQ(r.after_key.find(c.input), std::string::npos) << "the key was echoed";
    } else {
      EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == c.signal) << r.status;
    }
    EXPECT_EQ(r.modes_after, key_modes) << "the terminal's settings are not back";
  }
}

}  // namespace
