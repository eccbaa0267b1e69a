// Display backends: where the canvas is shown and where keys and the mouse come from.
// The SDL backend opens a real window (scaled, keeping the 4:3 look of the PC screen the
// 640-column modes were made for, resizable); the headless backend has no window and no
// input of its own.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace zova::platform {

class Canvas;

// Pointer events of the window, in canvas pixel coordinates.
struct MouseEvent {
  enum Kind { Move, LeftDown, RightDown } kind;
  int x, y;
};

class Display {
 public:
  virtual ~Display() = default;
  virtual bool Headless() const = 0;
  // Shows the canvas's visible page when it changed since the last call.
  virtual void Present(const Canvas& canvas) = 0;
  // Takes in the window's events: keys go to the key queue, pointer events to the mouse queue.
  virtual void Pump(std::deque<std::string>& keys, std::deque<MouseEvent>& mouse) = 0;
  // A descriptor that turns readable when window events arrive, or -1 when the backend
  // must be polled (it is then pumped a few times a second while the program sleeps).
  virtual int EventFd() const { return -1; }
  virtual bool CloseRequested() const { return false; }
  // The platform has taken the close request (it asks before it ends the program).
  virtual void CloseHandled() {}
  virtual void SetTitle(std::string_view /*title*/) {}
};

std::unique_ptr<Display> MakeHeadlessDisplay();
// Opens a window; returns nullptr with a message when no display can be opened.
std::unique_ptr<Display> MakeSdlDisplay(std::string* message);

}  // namespace zova::platform
