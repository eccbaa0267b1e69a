// Running the user's shell on the controlling terminal and waiting for it to exit.
#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zova::platform {

int RunShell(const std::filesystem::path& dir, std::string* message) {
  auto fail = [&](const std::string& why) {
    if (message) *message = why;
    return -1;
  };
  if (!isatty(STDIN_FILENO)) return fail("No terminal to run a shell on");

  const char* env = std::getenv("SHELL");
  std::string shell = env && *env ? env : "/bin/sh";

  // The child reports a failed chdir or exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    return fail(std::string("Cannot start a shell: ") + std::strerror(errno));

  termios saved{};
  bool haveTerm = tcgetattr(STDIN_FILENO, &saved) == 0;

  // While the shell runs, keyboard signals are its business, not ours.
  struct sigaction ignore{}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  // Everything the child needs is ready before fork: between fork and exec it may only make
  // async-signal-safe calls (other threads, such as the audio thread, may hold locks).
  const char* shellPath = shell.c_str();
  const char* dirPath = dir.c_str();
  char interactive[] = "-i";
  char* argv[] = {const_cast<char*>(shellPath), interactive, nullptr};

  pid_t pid = fork();
  if (pid == 0) {
    ::close(report[0]);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    signal(SIGTTOU, SIG_DFL);
    signal(SIGTTIN, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int err = 0;
    if (chdir(dirPath) != 0) {
      err = errno;
    } else {
      execv(shellPath, argv);
      err = errno;
    }
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  ::close(report[1]);

  int result = -1;
  if (pid < 0) {
    result = fail(std::string("Cannot start a shell: ") + std::strerror(errno));
  } else {
    int childErr = 0;
    ssize_t got;
    do got = ::read(report[0], &childErr, sizeof childErr);
    while (got < 0 && errno == EINTR);

    int status = 0;
    pid_t w;
    do w = waitpid(pid, &status, 0);
    while (w < 0 && errno == EINTR);

    if (got == static_cast<ssize_t>(sizeof childErr)) {
      result = fail("Cannot start " + shell + " in " + dir.string() + ": " +
                    std::strerror(childErr));
    } else if (w < 0) {
      result = fail(std::string("Lost the shell: ") + std::strerror(errno));
    } else if (WIFEXITED(status)) {
      result = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      result = 128 + WTERMSIG(status);
    }
  }
  ::close(report[0]);

  // Take the terminal back as we left it (a job-control shell may have moved it).
  if (haveTerm) {
    struct sigaction oldTtou{};
    sigaction(SIGTTOU, &ignore, &oldTtou);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    sigaction(SIGTTOU, &oldTtou, nullptr);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

}  // namespace zova::platform
