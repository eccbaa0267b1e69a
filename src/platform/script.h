// The control script (--script FILE, or - for standard input): keys typed ahead, waits,
// snapshots of the screen and of its text layer, the list of tones the speaker played, quit.
// Commands run in order as their lines arrive; a snapshot (and the tone list) waits until
// every earlier key has been consumed and the program is waiting for input (at most 10 s).
#pragma once
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace zova::platform {

class Platform;

class Script {
 public:
  // Opens a script file, or standard input for "-". Returns nullptr with a message on failure.
  static std::unique_ptr<Script> Open(const std::string& path, std::string* message);
  ~Script();

  // Runs every command that can run now. idle: the program is waiting for input and its
  // key buffer is empty.
  void Step(Platform& p, bool idle);
  // The script has ended (end of input reached and nothing left to run) or said quit.
  bool Finished() const { return finished_; }
  bool QuitSaid() const { return quit_; }
  // Seconds until the wait or snapshot under way is due (a large number when nothing is).
  double SecondsToNext() const;
  // Descriptor to poll for new lines (standard input), or -1.
  int Fd() const { return fromStdin_ ? 0 : -1; }
  // Lines that could not be understood, for the log.
  const std::string& Errors() const { return errors_; }

 private:
  Script() = default;
  bool NextLine(std::string& line);
  bool Run(Platform& p, const std::string& line, bool idle, double now);

  std::ifstream file_;
  bool fromStdin_ = false;
  std::string inBuf_;
  bool eof_ = false;
  std::optional<std::string> current_;
  double startedAt_ = -1;  // when the current wait or snapshot began
  bool finished_ = false, quit_ = false;
  std::string errors_;
};

// Seconds on a monotonic clock (script waits are real time, whatever the program's clock says).
double MonotonicSeconds();

}  // namespace zova::platform
