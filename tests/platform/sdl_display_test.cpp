// The SDL window backend: its start size, what the window shows (read back from the X
// server), its frame limit, key and mouse translation and the event descriptor, and the
// refusal to run unseen. Without a DISPLAY the tests start their own Xvfb server (a
// 1920x1080 screen) and stop it after.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "platform/canvas.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/window_geometry.h"
#include "scoped_env.h"
#include "xvfb.h"

// Xlib (also through SDL_syswm.h) last, and its macros that clash with names elsewhere taken
// back.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace zova::platform {
namespace {

using test::ScopedEnv;

test::Xvfb server;
std::string skipReason;

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// A pixel of the window as the X server shows it (or, on another driver, as the window
// surface holds it).
SDL_Color ReadPixel(int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(TheWindow(), &info) && info.subsystem == SDL_SYSWM_X11) {
    XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    EXPECT_NE(img, nullptr) << "at " << x << "," << y;
    if (!img) return {};
    unsigned long px = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return {Uint8(px >> 16), Uint8(px >> 8), Uint8(px), 255};
  }
  SDL_Surface* s = SDL_GetWindowSurface(TheWindow());
  Uint32 px = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
  SDL_Color c{};
  SDL_GetRGB(px, s->format, &c.r, &c.g, &c.b);
  return c;
}

// Paints the whole window in one colour behind the backend's back, to see what it sends.
void PaintWindow(Uint8 r, Uint8 g, Uint8 b) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(TheWindow(), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  ::Display* d = info.info.x11.display;
  GC gc = XCreateGC(d, info.info.x11.window, 0, nullptr);
  XSetForeground(d, gc, (unsigned long){r} << 16 | (unsigned long){g} << 8 | b);
  int w = 0, h = 0;
  SDL_GetWindowSize(TheWindow(), &w, &h);
  XFillRectangle(d, info.info.x11.window, gc, 0, 0, w, h);
  XFreeGC(d, gc);
  XSync(d, 0);
}

#define EXPECT_PIXEL(x, y, rgb)                         \
  do {                                                  \
    SDL_Color got_ = ReadPixel(x, y);                   \
    Rgb want_ = (rgb);                                  \
    EXPECT_EQ(got_.r, want_.r) << "at " << x << "," << y; \
    EXPECT_EQ(got_.g, want_.g) << "at " << x << "," << y; \
    EXPECT_EQ(got_.b, want_.b) << "at " << x << "," << y; \
  } while (0)

void Block(Canvas& c, int x, int y, int size, int colour) {
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) c.PSet(x + i, y + j, colour);
}

bool OnX11() { return std::string(SDL_GetCurrentVideoDriver()) == "x11"; }

// Our own server when there is no display, so the screen is 1920x1080.
void StartServer() {
  if (std::getenv("DISPLAY") || !skipReason.empty() || server.Running()) return;
  skipReason = server.Start("1920x1080x24");
  if (skipReason.empty()) setenv("DISPLAY", server.Name().c_str(), 1);
}

void StopServer() {
  if (!server.Running()) return;
  server.Stop();
  unsetenv("DISPLAY");
}

class SdlDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartServer();
    // In a renderer (a high-density screen) the software one, so pixel checks do not
    // depend on a GPU.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  static void TearDownTestSuite() { StopServer(); }

  // How the window is opened for each test.
  virtual WindowOptions Options() const { return {}; }

  void SetUp() override {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    Open(Options());
    // The tests below draw into a 960 x 720 window.
    Resize(960, 720);
  }
  void TearDown() override { display_.reset(); }

  void Open(const WindowOptions& options = {}) {
    display_.reset();
    std::string message;
    display_ = MakeSdlDisplay(&message, options);
    ASSERT_TRUE(display_) << message;
    // Let the window's own start-up events (map, expose, focus) pass.
    for (int i = 0; i < 3; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    keys_.clear();
    mouse_.clear();
  }

  void Pump() { display_->Pump(keys_, mouse_); }

  // Presents the canvas and, when the frame limit holds the change back, waits for its
  // frame as the platform's wait does.
  void Show(const Canvas& canvas) {
    display_->Present(canvas);
    for (int i = 0; i < 100 && std::isfinite(display_->NextFrameIn()); ++i) {
      std::this_thread::sleep_for(std::chrono::duration<double>(display_->NextFrameIn() + 0.001));
      display_->Present(canvas);
    }
    EXPECT_FALSE(std::isfinite(display_->NextFrameIn()));
  }

  static void PushKey(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.sym = sym;
    ev.key.keysym.scancode = scan;
    ev.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  static void PushText(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    SDL_strlcpy(ev.text.text, utf8, sizeof ev.text.text);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  static void PushButton(Uint8 button, int x, int y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = button;
    ev.button.state = SDL_PRESSED;
    ev.button.x = x;
    ev.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  static void PushMotion(int x, int y, Uint32 buttons) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    ev.motion.state = buttons;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  static void PushWheel(int notches, bool flipped = false) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.y = notches;
    ev.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    ev.wheel.mouseX = 480;
    ev.wheel.mouseY = 360;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  // Resizes the window and waits (at most 2 s) until it has the new size in pixels.
  void Resize(int w, int h) {
    SDL_SetWindowSize(TheWindow(), w, h);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int ow = 0, oh = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      Pump();
      SDL_GetWindowSizeInPixels(TheWindow(), &ow, &oh);
      if (ow == w && oh == h) {
        Pump();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "window stayed " << ow << "x" << oh;
  }

  std::unique_ptr<Display> display_;
  std::deque<std::string> keys_;
  std::deque<MouseEvent> mouse_;
};

// What the window shows, through the window surface and through a renderer.
class SdlPictureTest : public SdlDisplayTest, public ::testing::WithParamInterface<bool> {
 protected:
  WindowOptions Options() const override { return {.integerScale = false, .renderer = GetParam()}; }
  bool ThroughRenderer() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Output, SdlPictureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Renderer" : "Surface"; });

TEST_F(SdlDisplayTest, StartsAtTheLargestWholeMultipleThatFitsTheScreen) {
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  struct Case {
    bool integer;
    PixelSize onOurScreen;  // on the tests' own 1920 x 1080 server
  };
  const Case cases[] = {
      {false, {1280, 960}},   // twice 640 x 480; three times would be 1440 high
      {true, {1280, 1050}},  // 2 x 3 pixels a pixel: 1050 lines of 350, near 4:3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.integer ? "integer" : "smooth");
    Open({.integerScale = c.integer});
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(TheWindow(), &w, &h);
    SDL_GetWindowPosition(TheWindow(), &x, &y);
    EXPECT_EQ((PixelSize{w, h}), StartSize(usable.w, usable.h, c.integer));
    if (server.Running()) {
      EXPECT_EQ((PixelSize{w, h}), c.onOurScreen);
      EXPECT_EQ(x, (1920 - w) / 2);  // centred
      EXPECT_EQ(y, (1080 - h) / 2);
    }
    EXPECT_TRUE(SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_SHOWN);
  }
}

TEST_F(SdlDisplayTest, OpensAWindowWithAnEventDescriptor) {
  EXPECT_FALSE(display_->Headless());
  SDL_Window* w = TheWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "ZOVA");
  display_->SetTitle("ZOVA N0CALL");
  EXPECT_STREQ(SDL_GetWindowTitle(w), "ZOVA N0CALL");

  if (OnX11()) {
    int fd = display_->EventFd();
    ASSERT_GE(fd, 0);
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
    // With an event queued the descriptor must wake a waiter at once.
    PushText("a");
    int ready = display_->EventFd();
    pollfd p{ready, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    // Once the queue is drained it is the X connection again (the server may still send a
    // late window event or two, which are drained in turn).
    for (int k = 0; k < 50 && display_->EventFd() != fd; ++k) {
      Pump();
      if (display_->EventFd() != fd) SDL_Delay(10);
    }
    EXPECT_EQ(display_->EventFd(), fd);
  }
}

TEST_F(SdlDisplayTest, KeyDownsBecomeTheProgramsKeyCodes) {
  struct Case {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scan;
    Uint16 mod;
    std::string key;  // "" when the key down gives nothing (its text does)
  };
  using keys::Ext;
  const Case cases[] = {
      {"Ctrl-PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_CTRL, Ext(132)},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, Ext(73)},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Ext(81)},
      {"Ctrl-PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_RCTRL, Ext(118)},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r"},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t"},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, Ext(72)},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NUM, Ext(75)},
      {"Shift-Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, Ext(141)},
      {"Shift-Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_RSHIFT, Ext(145)},
      {"Ctrl-Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, Ext(115)},
      {"Shift-Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LSHIFT, Ext(116)},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, Ext(71)},
      {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, Ext(79)},
      {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, Ext(82)},
      {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, Ext(83)},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Ext(59)},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, Ext(68)},
      {"Shift-F3 (zoom in by 8)", SDLK_F3, SDL_SCANCODE_F3, KMOD_LSHIFT, Ext(86)},
      {"Alt-Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, Ext(16)},
      {"Alt-S", SDLK_s, SDL_SCANCODE_S, KMOD_RALT, Ext(31)},
      {"Alt-M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT | KMOD_LSHIFT, Ext(50)},
      {"Ctrl-A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, "\x01"},
      {"Ctrl-N", SDLK_n, SDL_SCANCODE_N, KMOD_RCTRL, "\x0e"},
      {"keypad 8 without NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, Ext(72)},
      {"keypad 3 without NumLock", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, Ext(81)},
      {"keypad 7 without NumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, Ext(71)},
      {"keypad 8 with NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, ""},
      {"plain letter", SDLK_p, SDL_SCANCODE_P, KMOD_NONE, ""},
      {"shifted digit", SDLK_3, SDL_SCANCODE_3, KMOD_LSHIFT, ""},
      {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, ""},
  };
  for (const auto& c : cases) {
    PushKey(c.sym, c.scan, c.mod);
    Pump();
    std::deque<std::string> want;
    if (!c.key.empty()) want.push_back(c.key);
    EXPECT_EQ(keys_, want) << c.what;
    keys_.clear();
  }
  EXPECT_TRUE(mouse_.empty());
}

TEST_F(SdlDisplayTest, TextInputGivesCharactersInCodePage437) {
  struct Case {
    const char* utf8;
    std::deque<std::string> keys;
  };
  const Case cases[] = {
      {"a", {"a"}},
      {"#", {"#"}},
      {" ", {" "}},
      {"ab", {"a", "b"}},
      {"\xC2\xB0", {"\xF8"}},          // degree sign
      {"\xC3\xA9", {"\x82"}},          // e acute
      {"\xE2\x94\x80", {"\xC4"}},      // box-drawing line
      {"\xE2\x82\xAC", {}},            // euro sign: not in the character set
      {"x\xF0\x9F\x98\x80y", {"x", "y"}},  // an emoji between letters
  };
  for (const auto& c : cases) {
    PushText(c.utf8);
    Pump();
    EXPECT_EQ(keys_, c.keys) << c.utf8;
    keys_.clear();
  }
}

TEST_F(SdlDisplayTest, AltLetterSwallowsItsTextButAltGrCharactersPass) {
  PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_LALT);
  PushText("q");
  PushText("w");  // the next key typed
  Pump();
  EXPECT_EQ(keys_, (std::deque<std::string>{keys::Ext(16), "w"}));
  keys_.clear();

  // Right Alt with Q types "@" on a German layout: that is a character, not Alt-Q.
  PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT);
  PushText("@");
  Pump();
  EXPECT_EQ(keys_, (std::deque<std::string>{"@"}));
}

TEST_F(SdlDisplayTest, MouseEventsComeInCanvasPixels) {
  Canvas canvas;
  Show(canvas);
  PushButton(SDL_BUTTON_RIGHT, 480, 360);
  PushButton(SDL_BUTTON_MIDDLE, 10, 10);  // not used by the program
  PushButton(SDL_BUTTON_LEFT, 0, 0);
  PushMotion(300, 300, 0);  // pointing only: no event
  PushMotion(100, 100, SDL_BUTTON_LMASK);
  PushMotion(959, 719, SDL_BUTTON_LMASK);  // a run of drags leaves its last one
  PushMotion(500, 500, SDL_BUTTON_RMASK);  // the right button does not drag
  Pump();
  ASSERT_EQ(mouse_.size(), 3u);
  EXPECT_EQ(mouse_[0].kind, MouseEvent::RightDown);
  EXPECT_EQ(mouse_[0].x, 320);
  EXPECT_EQ(mouse_[0].y, 175);
  EXPECT_EQ(mouse_[1].kind, MouseEvent::LeftDown);
  EXPECT_EQ(mouse_[1].x, 0);
  EXPECT_EQ(mouse_[1].y, 0);
  EXPECT_EQ(mouse_[2].kind, MouseEvent::Move);
  EXPECT_EQ(mouse_[2].x, 639);
  EXPECT_EQ(mouse_[2].y, 349);
  EXPECT_TRUE(keys_.empty());
  mouse_.clear();

  // A wide window puts bars left and right: 1200 x 720 shows the picture at x 120..1079.
  Resize(1200, 720);
  PushButton(SDL_BUTTON_LEFT, 120 + 480, 360);
  PushButton(SDL_BUTTON_RIGHT, 120 + 3, 719);
  PushButton(SDL_BUTTON_RIGHT, 50, 700);  // on the bar: the picture's edge
  Pump();
  ASSERT_EQ(mouse_.size(), 3u);
  EXPECT_EQ(mouse_[0].x, 320);
  EXPECT_EQ(mouse_[0].y, 175);
  EXPECT_EQ(mouse_[1].x, 2);
  EXPECT_EQ(mouse_[1].y, 349);
  EXPECT_EQ(mouse_[2].x, 0);
  EXPECT_EQ(mouse_[2].y, 340);
}

TEST_F(SdlDisplayTest, TheWheelGivesANotchAnEvent) {
  struct Case {
    int y;
    bool flipped;
    std::deque<MouseEvent::Kind> kinds;
  };
  const Case cases[] = {
      {1, false, {MouseEvent::WheelUp}},
      {-2, false, {MouseEvent::WheelDown, MouseEvent::WheelDown}},
      {1, true, {MouseEvent::WheelDown}},  // "natural" scrolling: the wheel turned away
      {9, false, {MouseEvent::WheelUp, MouseEvent::WheelUp, MouseEvent::WheelUp}},
      {0, false, {}},  // sideways
  };
  for (const auto& c : cases) {
    PushWheel(c.y, c.flipped);
    Pump();
    std::deque<MouseEvent::Kind> got;
    for (const auto& m : mouse_) {
      got.push_back(m.kind);
      EXPECT_EQ(m.x, 320) << c.y;
      EXPECT_EQ(m.y, 175) << c.y;
    }
    EXPECT_EQ(got, c.kinds) << c.y << (c.flipped ? " flipped" : "");
    mouse_.clear();
  }
}

TEST_P(SdlPictureTest, PresentShowsTheVisiblePageThroughThePalette) {
  Canvas canvas;
  canvas.SetPalette(0, 1);  // a blue background tells the picture from the black bars
  Block(canvas, 100, 100, 8, 12);
  Show(canvas);
  // 640 x 350 stretched to 960 x 720: x by 1.5, y by 720/350.
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(12));
  EXPECT_PIXEL(10, 10, canvas.PaletteRgb(0));
  EXPECT_PIXEL(959, 719, canvas.PaletteRgb(0));

  // A change on the page is shown; so is a palette change.
  Block(canvas, 100, 100, 8, 14);
  Show(canvas);
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(14));
  EXPECT_PIXEL(10, 10, canvas.PaletteRgb(0));
  canvas.SetPalette(14, 4);
  Show(canvas);
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(14));
  // The other page, once it is the visible one.
  canvas.SetPages(1, 0);
  Block(canvas, 300, 200, 6, 10);
  Show(canvas);
  EXPECT_PIXEL(303 * 3 / 2, 203 * 720 / 350, canvas.PaletteRgb(0));
  canvas.SetPages(1, 1);
  Show(canvas);
  EXPECT_PIXEL(303 * 3 / 2, 203 * 720 / 350, canvas.PaletteRgb(10));
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(0));
  canvas.SetPages(0, 0);
  Show(canvas);

  // A resized window is redrawn by the events alone, letterboxed into 1200 x 720.
  Resize(1200, 720);
  EXPECT_PIXEL(60, 360, (Rgb{0, 0, 0}));
  EXPECT_PIXEL(1140, 360, (Rgb{0, 0, 0}));
  EXPECT_PIXEL(125, 5, canvas.PaletteRgb(0));
  EXPECT_PIXEL(120 + 104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(14));
  // A tall window puts the bars above and below: 960 x 900 shows y 90..809.
  Resize(960, 900);
  EXPECT_PIXEL(480, 45, (Rgb{0, 0, 0}));
  EXPECT_PIXEL(480, 860, (Rgb{0, 0, 0}));
  EXPECT_PIXEL(104 * 3 / 2, 90 + 104 * 720 / 350, canvas.PaletteRgb(14));
}

TEST_P(SdlPictureTest, OnlyWhatChangedIsSent) {
  if (!OnX11()) GTEST_SKIP() << "paints the window through X";
  Canvas canvas;
  canvas.SetPalette(0, 1);
  Show(canvas);
  const uint64_t frames = display_->FramesShown();
  // Nothing changed, or drawn over with the same pixels: no frame goes out (the window,
  // painted over behind the backend's back, stays as painted).
  PaintWindow(0, 255, 0);
  Show(canvas);
  Block(canvas, 100, 100, 8, 0);
  Show(canvas);
  EXPECT_EQ(display_->FramesShown(), frames);
  EXPECT_PIXEL(10, 10, (Rgb{0, 255, 0}));
  // A change goes out as the rows and columns it touched, and nothing else (a renderer
  // draws its whole window).
  Block(canvas, 100, 100, 8, 12);
  Show(canvas);
  EXPECT_EQ(display_->FramesShown(), frames + 1);
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(12));
  const Rgb elsewhere = ThroughRenderer() ? canvas.PaletteRgb(0) : Rgb{0, 255, 0};
  EXPECT_PIXEL(10, 10, elsewhere);
  EXPECT_PIXEL(104 * 3 / 2, 10, elsewhere);
  EXPECT_PIXEL(10, 104 * 720 / 350, elsewhere);
  PaintWindow(0, 255, 0);
  // The desktop uncovering the window has it put back whole.
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_EXPOSED;
  ev.window.windowID = SDL_GetWindowID(TheWindow());
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  Pump();
  EXPECT_PIXEL(10, 10, canvas.PaletteRgb(0));
}

TEST_P(SdlPictureTest, AtMostSixtyFramesASecond) {
  Canvas canvas;
  Show(canvas);
  const uint64_t frames = display_->FramesShown();
  // Half a second of changes as fast as they come: each frame shows the latest.
  const auto start = std::chrono::steady_clock::now();
  int colour = 1, changes = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
    colour = colour % 15 + 1;
    Block(canvas, 200, 100, 4, colour);
    display_->Present(canvas);
    ++changes;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const uint64_t shown = display_->FramesShown() - frames;
  EXPECT_GT(changes, 200);
  EXPECT_GE(shown, 1u);
  EXPECT_LE(shown, static_cast<uint64_t>(seconds * 60) + 2);
  // The last change waits for its frame, which the next call after it is due shows.
  EXPECT_LE(display_->NextFrameIn(), 1.0 / 60 + 1e-3);
  Show(canvas);
  EXPECT_PIXEL(202 * 3 / 2, 102 * 720 / 350, canvas.PaletteRgb(colour));
}

TEST_P(SdlPictureTest, F12ScalesInWholePixels) {
  Canvas canvas;
  canvas.SetPalette(0, 1);
  Block(canvas, 100, 100, 8, 12);
  Show(canvas);
  PushKey(SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE);
  Pump();
  EXPECT_TRUE(keys_.empty()) << "the window's own key";
  // 960 x 720 in whole pixels: 1 x 2 output pixels a pixel, 640 x 700 at (160, 10).
  EXPECT_PIXEL(159, 360, (Rgb{0, 0, 0}));
  EXPECT_PIXEL(160, 10, canvas.PaletteRgb(0));
  EXPECT_PIXEL(799, 709, canvas.PaletteRgb(0));
  EXPECT_PIXEL(480, 715, (Rgb{0, 0, 0}));
  for (int dy = 0; dy < 16; ++dy) EXPECT_PIXEL(160 + 100, 10 + 200 + dy, canvas.PaletteRgb(12));
  EXPECT_PIXEL(160 + 100, 10 + 216, canvas.PaletteRgb(0));
  EXPECT_PIXEL(160 + 99, 10 + 200, canvas.PaletteRgb(0));
  PushButton(SDL_BUTTON_LEFT, 160 + 320, 10 + 351);
  Pump();
  ASSERT_EQ(mouse_.size(), 1u);
  EXPECT_EQ(mouse_[0].x, 320);
  EXPECT_EQ(mouse_[0].y, 175);
  // Again: the smooth picture.
  PushKey(SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE);
  Pump();
  EXPECT_PIXEL(10, 10, canvas.PaletteRgb(0));
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(12));
}

TEST_F(SdlDisplayTest, F11IsFullScreen) {
  PushKey(SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
  Pump();
  EXPECT_TRUE(keys_.empty()) << "the window's own key";
  EXPECT_TRUE(SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN);
  PushKey(SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
  Pump();
  EXPECT_FALSE(SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN);
}

TEST_P(SdlPictureTest, PresentsA200LineCanvas) {
  Canvas canvas(ScreenMode::Ega200);
  Block(canvas, 300, 50, 4, 10);
  Show(canvas);
  // 200 lines stretched to 720: 3.6 window rows a line.
  EXPECT_PIXEL(302 * 3 / 2, 52 * 720 / 200, canvas.PaletteRgb(10));
  EXPECT_PIXEL(298 * 3 / 2, 52 * 720 / 200, canvas.PaletteRgb(0));
  PushButton(SDL_BUTTON_LEFT, 453, 189);  // inside canvas pixel (302, 52): 452..453, 187.2..190.8
  Pump();
  ASSERT_EQ(mouse_.size(), 1u);
  EXPECT_EQ(mouse_[0].x, 302);
  EXPECT_EQ(mouse_[0].y, 52);
}

TEST_F(SdlDisplayTest, ClosingTheWindowIsReported) {
  EXPECT_FALSE(display_->CloseRequested());
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_CLOSE;
  ev.window.windowID = SDL_GetWindowID(TheWindow());
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  Pump();
  EXPECT_TRUE(display_->CloseRequested());
}

TEST_F(SdlDisplayTest, QuitIsReported) {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  Pump();
  EXPECT_TRUE(display_->CloseRequested());
}

TEST(SdlDisplay, NoDisplayGivesAMessage) {
  StartServer();  // so that there is a display to hide
  ScopedEnv display("DISPLAY", ":" + std::to_string(test::Xvfb::Unused()));
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  std::string message;
  auto window = MakeSdlDisplay(&message);
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(message.starts_with("Cannot open a window: ")) << message;
  EXPECT_TRUE(message.ends_with(". Use --headless to run without one.")) << message;
  EXPECT_GT(message.size(), std::string("Cannot open a window: . Use --headless to run without one.").size());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlDisplay, NeverRunsUnseenUnlessADriverIsNamed) {
  ScopedEnv noX("DISPLAY");
  ScopedEnv noWayland("WAYLAND_DISPLAY");
  {
    ScopedEnv noDriver("SDL_VIDEODRIVER");
    std::string message;
    EXPECT_EQ(MakeSdlDisplay(&message), nullptr) << "opened on " << SDL_GetCurrentVideoDriver();
    EXPECT_EQ(message, "Cannot open a window: there is no display (DISPLAY is not set). Use --headless to run without one.");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
  // Named, SDL's offscreen driver is taken: a window nobody sees, as asked.
  ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
  std::string message;
  auto window = MakeSdlDisplay(&message);
  ASSERT_NE(window, nullptr) << message;
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  Canvas canvas;
  Block(canvas, 10, 10, 4, 12);
  window->Present(canvas);
  EXPECT_EQ(window->FramesShown(), 1u);
  window.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(HeadlessDisplay, HasNoWindowAndNoInput) {
  auto display = MakeHeadlessDisplay();
  EXPECT_TRUE(display->Headless());
  EXPECT_EQ(display->EventFd(), -1);
  Canvas canvas;
  display->Present(canvas);
  std::deque<std::string> keys{"x"};
  std::deque<MouseEvent> mouse;
  display->Pump(keys, mouse);
  EXPECT_EQ(keys, (std::deque<std::string>{"x"}));
  EXPECT_TRUE(mouse.empty());
  EXPECT_FALSE(display->CloseRequested());
}

}  // namespace
}  // namespace zova::platform
