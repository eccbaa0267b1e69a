// An Xvfb server of the tests' own, for window tests on a machine without a display (or to
// have a screen of a known size): started on a free display number, waited for until it
// serves, and stopped with the object.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace zova::test {

class Xvfb {
 public:
  ~Xvfb() { Stop(); }

  // Starts a server with one screen of the given size; returns "" when it serves, else why
  // not. DISPLAY is not changed: Name() gives the display to use.
  std::string Start(const std::string& screen = "1024x768x24") {
    if (!OnPath("Xvfb")) return "Xvfb is not installed";
    int n = 90 + getpid() % 50;
    for (int attempt = 0; attempt < 40; ++attempt, ++n) {
      if (Exists(Socket(n)) || Exists(Lock(n))) continue;
      if (Launch(n, screen)) {
        display_ = n;
        return "";
      }
    }
    return "Xvfb did not start";
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  bool Running() const { return pid_ > 0; }
  // ":N", the value for DISPLAY.
  std::string Name() const { return ":" + std::to_string(display_); }

  // A display number nobody serves.
  static int Unused() {
    int n = 60;
    while (Exists(Socket(n)) || Exists(Lock(n))) ++n;
    return n;
  }

  static bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string file = dirs.substr(start, end - start) + "/" + program;
      if (access(file.c_str(), X_OK) == 0) return true;
      start = end + 1;
    }
    return false;
  }

 private:
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  static std::string Socket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
  static std::string Lock(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }

  // Starts Xvfb on :n and waits (at most 10 s) until it serves: its socket exists and the
  // lock file names our child, so a server another process started at the same moment is
  // not taken for ours.
  bool Launch(int n, const std::string& screen) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      std::string name = ":" + std::to_string(n);
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;  // it gave up (display taken)
      if (Exists(Socket(n))) {
        std::ifstream lock(Lock(n));
        long owner = 0;
        if (lock >> owner && owner == pid) {
          pid_ = pid;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return false;
  }

  pid_t pid_ = -1;
  int display_ = -1;
};

}  // namespace zova::test
