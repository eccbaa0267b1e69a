// Running the real binaries for end-to-end tests: a child process with its standard
// input on a pipe (for "--script -" or "--feed -"), its output collected, and a time
// limit; a terminal on a tncsim pseudo-terminal, opened as the station opens its port; and
// the moment both programs' clocks start at, which the tests take their time stamps from.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zova::e2e {

// A fresh, empty folder under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zova-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Row r (1-based) of a text dump: 80 characters, or "" when the dump has fewer rows.
inline std::string Row(const std::string& dump, int r) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 1; std::getline(in, line); ++i)
    if (i == r) return line;
  return "";
}

// The clock start of the runs: ZOVA_TEST_CLOCK_START when it is set, as
// "YYYY-MM-DDTHH:MM:SSZ" (the suite at another date or time of day) or "now" (the programs
// on the system clock), else a fixed moment, so that no result depends on the day the
// tests run. Seconds since 1970 UTC, read once.
constexpr const char* kDefaultClockStart = "2024-06-15T12:00:00Z";

struct ClockStartSetting {
  std::time_t utc = 0;
  bool systemClock = false;  // "now": the programs get no --clock-start
  std::string text;          // as the programs take it
};

inline const ClockStartSetting& ClockStart() {
  static const ClockStartSetting setting = [] {
    ClockStartSetting s;
    const char* env = std::getenv("ZOVA_TEST_CLOCK_START");
    std::string text = env && *env ? env : kDefaultClockStart;
    if (text == "now") {
      s.systemClock = true;
      s.utc = std::time(nullptr);
      return s;
    }
    std::tm tm{};
    char zone = 0, end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &zone, &end) != 7 ||
        zone != 'Z') {
      std::fprintf(stderr, "ZOVA_TEST_CLOCK_START=%s: give YYYY-MM-DDTHH:MM:SSZ or now\n", text.c_str());
      std::exit(2);
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    s.utc = timegm(&tm);
    s.text = text;
    return s;
  }();
  return setting;
}

// The UTC time the programs' clocks read `seconds` after they start (before it when
// negative), formatted by strftime (for example "%d%H%M", a report's DDHHMM stamp).
inline std::string ClockText(double seconds, const char* format) {
  std::time_t at = ClockStart().utc + static_cast<std::time_t>(std::floor(seconds));
  std::tm tm{};
  gmtime_r(&at, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}
inline std::string Ddhhmm(double seconds) { return ClockText(seconds, "%d%H%M"); }

// Whether a DDHHMM stamp is one the programs' clocks read within `seconds` of their start.
inline bool StampWithin(const std::string& ddhhmm, double seconds) {
  for (double at = 0; at <= seconds + 1; at += 1)
    if (Ddhhmm(at) == ddhhmm) return true;
  return false;
}

// Program arguments with the clock start added (zova and tncsim take it alike).
inline std::vector<std::string> WithClockStart(std::vector<std::string> args) {
  if (!ClockStart().systemClock) {
    args.push_back("--clock-start");
    args.push_back(ClockStart().text);
  }
  return args;
}

class Process {
 public:
  // Starts program with args; standard output and error go to a file read by Output().
  Process(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& outFile)
      : outFile_(outFile) {
    int in[2];
    // Close-on-exec, so that a later child (another station, a tncsim) does not keep this
    // input open and the end of the script reaches this program.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      close(in[0]);
      close(in[1]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    stdin_ = in[1];
  }
  ~Process() {
    CloseInput();
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  void Send(const std::string& text) {
    if (stdin_ >= 0) (void)!write(stdin_, text.data(), text.size());
  }
  void CloseInput() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
  }
  // Waits for the exit; returns the exit status, or -1 when it did not end in time (it is
  // then killed).
  int Wait(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
    return -1;
  }
  std::string Output() const { return ReadFile(outFile_); }
  // CPU seconds (user + system) the process has used so far.
  double CpuSeconds() const {
    std::string stat = ReadFile("/proc/" + std::to_string(pid_) + "/stat");
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; in >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) {
        stime = std::stod(field);
        break;
      }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

 private:
  std::filesystem::path outFile_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  bool exited_ = false;
};

// The share of one core the process uses in the next `seconds`: CPU time (user + system)
// over the wall time that passed. On a loaded machine the wall time grows, not the CPU time
// of a program that sleeps; one that spins still takes all the CPU it is given.
inline double CpuShare(const Process& p, double seconds) {
  const double cpu0 = p.CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpu1 = p.CpuSeconds();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return cpu0 < 0 || cpu1 < 0 ? 1 : (cpu1 - cpu0) / wall;
}

// Checks done() every 20 ms until it holds or the time is up; returns its last result.
inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A serial device (a tncsim pseudo-terminal) opened the way the station opens its port:
// raw 8-bit, no echo. Everything read is kept in seen().
class Terminal {
 public:
  explicit Terminal(const std::filesystem::path& device) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
      cfmakeraw(&tio);
      tcsetattr(fd_, TCSANOW, &tio);
    }
  }
  ~Terminal() { Close(); }
  bool ok() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  void Write(const std::string& text) {
    if (fd_ >= 0) (void)!write(fd_, text.data(), text.size());
  }
  // Reads until seen() contains text or the time is up; returns whether it does.
  bool ReadUntil(const std::string& text, double seconds) {
    return ReadUntil([&](const std::string& seen) { return seen.find(text) != std::string::npos; }, seconds);
  }
  // Reads until done(seen()) holds or the time is up; returns whether it does.
  bool ReadUntil(const std::function<bool(const std::string&)>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done(seen_)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || fd_ < 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EAGAIN) return false;  // the other side has gone
    }
    return true;
  }
  const std::string& seen() const { return seen_; }

 private:
  int fd_ = -1;
  std::string seen_;
};

// Runs zova to its end with a script file; returns the exit status (-1 on time-out).
inline int RunZova(const std::vector<std::string>& args, const TempDir& tmp, std::string* output = nullptr,
                   double seconds = 60) {
  Process p(ZOVA_BIN, WithClockStart(args), tmp / "zova.out");
  p.CloseInput();
  int rc = p.Wait(seconds);
  if (output) *output = p.Output();
  return rc;
}

// A live station for the tests: a station directory with the demo's configuration
// (callsign N0DEMO, TNC on COM1), tncsim on a pseudo-terminal or a TCP port (feed on its
// standard input, its log in LogText()) and zova on it (headless, or in its window), its
// script on standard input.
class LiveStation {
 public:
  explicit LiveStation(const TempDir& tmp) : tmp_(tmp), dir_(tmp / "station"), link_(tmp / "tnc") {}
  // More zova arguments (a second port, say), set before Start().
  std::vector<std::string> zovaArgs;
  // The TNC is a KISS TNC (tncsim --kiss, zova --kiss); it is reached over TCP
  // (tncsim --tcp, zova --com1 tcp:...) instead of a pseudo-terminal.
  bool kiss = false;
  bool tcp = false;
  // zova opens its window (on the DISPLAY of the environment) instead of running headless.
  bool window = false;
  // Fills the directory, starts both programs and waits until the station has started (and
  // flushed what the TNC said while it was initialised). Returns an error text, "" when ready.
  // tncArgs go to tncsim as well; configLines replaces lines of the demo configuration
  // (1-based line number and its new text) before the station starts.
  std::string Start(const std::vector<std::string>& tncArgs = {},
                    const std::vector<std::pair<int, std::string>>& configLines = {}) {
    WriteFile(tmp_ / "fill.txt", "quit\n");
    if (RunZova({"--headless", "--dir", dir_.string(), "--script", (tmp_ / "fill.txt").string()}, tmp_) != 0)
      return "the station directory could not be filled";
    std::filesystem::copy_file(std::string(ZOVA_SOURCE_DIR) + "/demo/CFIG71.ZOV", dir_ / "CFIG71.ZOV",
                               std::filesystem::copy_options::overwrite_existing);
    if (!configLines.empty()) {
      std::vector<std::string> lines;
      std::istringstream in(ReadFile(dir_ / "CFIG71.ZOV"));
      for (std::string l; std::getline(in, l);) lines.push_back(l);  // each keeps its CR
      for (const auto& [n, text] : configLines)
        if (n >= 1 && n <= static_cast<int>(lines.size())) lines[n - 1] = text + "\r";
      std::string out;
      for (const auto& l : lines) out += l + "\n";
      WriteFile(dir_ / "CFIG71.ZOV", out);
    }
    tncArgs_ = tncArgs;
    std::string error = StartTnc(tcp ? "127.0.0.1:0" : "");
    if (!error.empty()) return error;
    std::vector<std::string> zargs{"--dir", dir_.string(), "--com1", tcp ? "tcp:" + tcpAddress_ : link_.string(),
                                   "--script", "-"};
    if (!window) zargs.insert(zargs.begin(), "--headless");
    if (kiss) zargs.push_back("--kiss");
    zargs.insert(zargs.end(), zovaArgs.begin(), zovaArgs.end());
    zova_ = std::make_unique<Process>(ZOVA_BIN, WithClockStart(zargs), tmp_ / "zova.out");
    return Text("ready.txt").empty() ? "zova did not start: " + zova_->Output() : "";
  }
  Process& tnc() { return *tnc_; }
  // Ends tncsim, as a TNC that is switched off or a software modem that ends.
  void StopTnc() { tnc_.reset(); }
  // Starts it again on the same TCP address or pseudo-terminal link; returns an error text,
  // "" when it runs.
  std::string RestartTnc() {
    tnc_.reset();
    return StartTnc(tcpAddress_);
  }
  Process& zova() { return *zova_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::string LogText() const { return ReadFile(tmp_ / "tnc.log"); }
  // Lines heard by the TNC, as it prints them.
  void Hear(const std::string& line) { tnc_->Send(line + "\n"); }
  // Runs script lines, then takes the text layer; returns it ("" when it did not come).
  std::string Text(const std::string& name, const std::string& before = "", double seconds = 30) {
    auto file = tmp_ / name;
    zova_->Send(before + "text " + file.string() + "\n");
    if (!WaitUntil([&] { return std::filesystem::exists(file); }, seconds)) return "";
    return ReadFile(file);
  }
  // Ends the script; returns zova's exit status.
  int End() {
    zova_->CloseInput();
    return zova_->Wait(10);
  }

 private:
  // Starts tncsim on the pseudo-terminal, or on the TCP address ("HOST:0" takes a free port).
  std::string StartTnc(const std::string& address) {
    std::vector<std::string> args{"--log", (tmp_ / "tnc.log").string(), "--feed", "-"};
    if (tcp) args.insert(args.begin(), {"--tcp", address});
    else args.insert(args.begin(), {"--pty", link_.string()});
    if (kiss) args.push_back("--kiss");
    args.insert(args.end(), tncArgs_.begin(), tncArgs_.end());
    tnc_ = std::make_unique<Process>(std::string(ZOVA_BUILD_DIR) + "/tncsim", WithClockStart(args), tmp_ / "tnc.out");
    if (!tcp) {
      if (!WaitUntil([&] { return std::filesystem::exists(link_); }, 10)) return "tncsim: " + tnc_->Output();
      return "";
    }
    const std::string said = "tncsim: listening on ";
    if (!WaitUntil([&] { return tnc_->Output().find('\n') != std::string::npos; }, 10) ||
        tnc_->Output().rfind(said, 0) != 0)
      return "tncsim: " + tnc_->Output();
    std::string out = tnc_->Output();
    tcpAddress_ = out.substr(said.size(), out.find('\n') - said.size());
    return "";
  }

  const TempDir& tmp_;
  std::filesystem::path dir_, link_;
  std::vector<std::string> tncArgs_;
  std::string tcpAddress_;
  std::unique_ptr<Process> tnc_, zova_;
};

}  // namespace zova::e2e
