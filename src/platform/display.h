// Display backends: where the canvas is shown and where keys and the mouse come from.
// The SDL backend opens a real window (scaled, keeping the 4:3 look of the PC screen the
// 640-column modes were made for, resizable); the headless backend has no window and no
// input of its own.
#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace zova::platform {

class Canvas;

// Pointer events of the window, in canvas pixel coordinates. A pointer moved with no button
// held is no event (it only points); Move is a drag with the left button held. The wheel
// gives one WheelUp (turned away from the operator) or WheelDown per notch.
struct MouseEvent {
  enum Kind { Move, LeftDown, RightDown, WheelUp, WheelDown } kind;
  int x, y;
};

// How the window shows the page.
struct WindowOptions {
  // Whole output pixels per canvas pixel (even strokes) instead of the smooth 4:3 stretch;
  // the window's F12 switches between the two.
  bool integerScale = false;
  // Draw through an SDL renderer (SDL_RENDER_DRIVER picks which) even where the window
  // surface would do; ZOVA_SDL_RENDERER=1 in the environment sets it. For comparisons.
  bool renderer = false;
};

class Display {
 public:
  virtual ~Display() = default;
  virtual bool Headless() const = 0;
  // Shows the canvas's visible page when it changed since the last call, at most 60 frames a
  // second: a change that comes sooner is held back and shown by a later call (NextFrameIn
  // says when that is due).
  virtual void Present(const Canvas& canvas) = 0;
  // Seconds until a change held back by the frame limit is due, infinity when none waits.
  virtual double NextFrameIn() const { return std::numeric_limits<double>::infinity(); }
  // Frames put on the screen so far (for tests and the benchmarks).
  virtual uint64_t FramesShown() const { return 0; }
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
// Opens a window; returns nullptr with a message when no display can be opened. SDL's
// drivers that show nothing (offscreen, dummy) count as no display unless SDL_VIDEODRIVER
// names them.
std::unique_ptr<Display> MakeSdlDisplay(std::string* message, const WindowOptions& options = {});

}  // namespace zova::platform
