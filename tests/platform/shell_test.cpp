// Running the user's shell: refused at once without a terminal; on a pseudo-terminal the
// shell named by $SHELL runs in the given folder and its exit status comes back.
#include "platform/shell.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace zova::platform {
namespace {

namespace fs = std::filesystem;

// Puts fd in place of standard input for the life of the object.
class StdinSwap {
 public:
  explicit StdinSwap(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StdinSwap() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

class ScopedShell {
 public:
  explicit ScopedShell(const std::string& value) {
    if (const char* old = std::getenv("SHELL")) old_ = old;
    ::setenv("SHELL", value.c_str(), 1);
  }
  ~ScopedShell() {
    if (old_) ::setenv("SHELL", old_->c_str(), 1);
    else ::unsetenv("SHELL");
  }

 private:
  std::optional<std::string> old_;
};

bool SameHandler(const struct sigaction& a, const struct sigaction& b) {
  return a.sa_handler == b.sa_handler;
}

TEST(Shell, WithoutATerminalReturnsAtOnceWithAMessage) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    StdinSwap swap(fds[0]);  // a pipe that never delivers: a shell reading it would hang
    ASSERT_FALSE(::isatty(STDIN_FILENO));
    ScopedShell shell("/bin/sh");
    std::string message;
    EXPECT_EQ(RunShell(fs::temp_directory_path(), &message), -1);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(RunShell(fs::temp_directory_path(), nullptr), -1);
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(Shell, RunsTheShellInTheFolderAndReturnsItsStatus) {
  fs::path dir = fs::temp_directory_path() / ("zova-shell-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "station dir");
  fs::path station = dir / "station dir";
  // A stand-in for the user's shell: notes where it ran and what it was given, then ends
  // the way its first word says.
  fs::path fake = dir / "fake-shell";
  {
    std::ofstream(fake) << "#!/bin/sh\n"
                           "pwd > ran-in\n"
                           "echo \"$@\" > args\n"
                           "case \"$(cat how 2>/dev/null)\" in\n"
                           "  kill) kill -TERM $$ ;;\n"
                           "  *) exit \"$(cat how 2>/dev/null || echo 0)\" ;;\n"
                           "esac\n";
  }
  fs::permissions(fake, fs::perms::owner_all);

  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  StdinSwap swap(slave);
  ASSERT_TRUE(::isatty(STDIN_FILENO));

  struct Case {
    std::string shell;
    std::string how;  // written to the folder for the fake shell
    fs::path dir;
    int status;
    bool ran;  // the fake shell ran and left its notes
  };
  const Case cases[] = {
      {fake.string(), "0", station, 0, true},
      {fake.string(), "7", station, 7, true},
      {fake.string(), "kill", station, 128 + SIGTERM, true},
      {(dir / "no-such-shell").string(), "", station, -1, false},
      {fake.string(), "0", dir / "no-such-folder", -1, false},
  };
  struct sigaction intBefore{}, quitBefore{};
  sigaction(SIGINT, nullptr, &intBefore);
  sigaction(SIGQUIT, nullptr, &quitBefore);
  for (const auto& c : cases) {
    fs::remove(station / "ran-in");
    fs::remove(station / "args");
    std::ofstream(station / "how") << c.how;
    ScopedShell shell(c.shell);
    std::string message;
    int status = RunShell(c.dir, &message);
    EXPECT_EQ(status, c.status) << c.shell << " " << c.how << " " << c.dir;
    EXPECT_EQ(message.empty(), status != -1) << message;
    EXPECT_EQ(fs::exists(station / "ran-in"), c.ran) << c.shell << " " << c.how;
    if (c.ran) {
      std::ifstream in(station / "ran-in");
      std::string pwd;
      std::getline(in, pwd);
      EXPECT_EQ(fs::canonical(pwd), fs::canonical(station));
      std::ifstream args(station / "args");
      std::string given;
      std::getline(args, given);
      EXPECT_EQ(given, "-i");  // an interactive shell
    }
    // Our own keyboard-signal handling is back as it was.
    struct sigaction intAfter{}, quitAfter{};
    sigaction(SIGINT, nullptr, &intAfter);
    sigaction(SIGQUIT, nullptr, &quitAfter);
    EXPECT_TRUE(SameHandler(intBefore, intAfter));
    EXPECT_TRUE(SameHandler(quitBefore, quitAfter));
  }
  ::close(master);
  ::close(slave);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zova::platform
