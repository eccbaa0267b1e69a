// The platform a station runs on: screen, keyboard, serial ports, speaker, clock, station
// directory and the control script. Everything above this layer reaches the outside world
// only through it, so a test can build a station on a fake clock, in-memory ports and an
// in-memory screen and drive it exactly as the main loop would.
#pragma once
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/serial.h"
#include "platform/speaker.h"
#include "platform/stationdir.h"

namespace zova::platform {

class Script;

// Thrown out of InKey() and Wait() when the program must end now: the script said quit or
// ended in headless mode, or the window was closed. Not an error: main() catches it.
struct EndRequested {
  bool windowClosed = false;
  bool signalled = false;  // a termination or hang-up signal came
};

// Termination (SIGTERM) and hang-up (SIGHUP) end the program the way a closed window does:
// the handler only notes the signal, which wakes the program's wait, and the next key poll
// or wait throws EndRequested.
void CatchEndSignals();

class Platform {
 public:
  // The station directory is a folder of this machine, or (for tests) any StationDir.
  Platform(std::unique_ptr<Clock> clock, std::unique_ptr<Speaker> speaker,
           std::filesystem::path stationDir, std::unique_ptr<Display> display);
  Platform(std::unique_ptr<Clock> clock, std::unique_ptr<Speaker> speaker,
           std::unique_ptr<StationDir> stationDir, std::unique_ptr<Display> display);
  ~Platform();

  Canvas screen;
  Clock& clock() { return *clock_; }
  Speaker& speaker() { return *speaker_; }
  StationDir& dir() { return *dir_; }
  Display& display() { return *display_; }
  bool Headless() const { return display_->Headless(); }

  // COM1..COM4. Each slot holds a port object (termios by default; tests put memory ports
  // in); comPath[n] is the device path COMn opens.
  ComPort& com(int n) { return *com_[n]; }
  // Characters waiting on COMn. Rethrows an error the port reported while the program was
  // asleep, so the error trap sees it where it would have happened.
  int ComWaiting(int n);
  void SetPort(int n, std::unique_ptr<ComPort> port) { com_[n] = std::move(port); }
  std::array<std::string, 5> comPath{"", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  // The TNC link the program installs when its TNC is no text TNC (a KISS TNC): given the
  // port of a slot, it returns the port the station talks to in its place.
  using TncLink = std::function<std::unique_ptr<ComPort>(std::unique_ptr<ComPort> device)>;
  void SetTncLink(TncLink link) { tncLink_ = std::move(link); }
  // COMn becomes the TNC port: with a TNC link installed its port is put behind the link
  // (once; a slot that was the TNC port before gets a plain port back).
  void UseForTnc(int n);

  // The control script (--script): keys, waits, snapshots. Null when there is none.
  void SetScript(std::unique_ptr<Script> script);

  // One key, "" when none is waiting (non-blocking). Pumps the window and the script first.
  std::string InKey();
  // Puts a key at the end of the keyboard buffer, as if typed.
  void TypeAhead(const std::string& key) { keys_.push_back(key); }
  bool KeyWaiting();
  // Pointer events from the window, oldest first.
  std::deque<MouseEvent>& mouse() { return mouse_; }

  // Sleeps until the given seconds have passed or new input arrives (a key, a window event,
  // serial characters, a script line), whichever is first; keys already typed ahead and
  // input a full port buffer cannot take do not end it. Serial input is taken into the
  // ports' buffers, window events into the key queue. On a fake clock the clock advances.
  void Wait(double seconds);
  // Shows the visible page if it changed.
  void Present();
  // The operator answered the window-close question by staying: the next close asks again.
  void CloseDeclined() { closes_ = 0; }

 private:
  void Service(bool idle);

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<StationDir> dir_;
  std::unique_ptr<Display> display_;
  std::array<std::unique_ptr<ComPort>, 5> com_;
  TncLink tncLink_;
  int tncSlot_ = 0;  // the slot behind the TNC link, 0 for none
  std::unique_ptr<Script> script_;
  std::array<std::optional<IoError>, 5> deferred_;
  std::deque<std::string> keys_;
  std::deque<MouseEvent> mouse_;
  int closes_ = 0;  // window closes not yet answered
};

}  // namespace zova::platform
