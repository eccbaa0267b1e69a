// The SDL window backend: key and mouse translation, the event descriptor and what the
// window shows. Without a DISPLAY the tests start their own Xvfb server and stop it after.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <thread>

#include "platform/canvas.h"
#include "platform/display.h"
#include "platform/keys.h"

namespace zova::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool OnPath(const std::string& program) {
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

// An Xvfb server of our own, started when the environment has no display.
class XServer {
 public:
  // Empty when a display is usable, else why the tests cannot run.
  std::string Start() {
    if (std::getenv("DISPLAY")) return "";
    if (!OnPath("Xvfb")) return "Xvfb is not installed and DISPLAY is not set";
    int n = 90 + getpid() % 50;
    for (int attempt = 0; attempt < 20; ++attempt, ++n) {
      if (Exists(Socket(n)) || Exists(Lock(n))) continue;
      if (Launch(n)) {
        display_ = n;
        setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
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
    if (display_ >= 0) unsetenv("DISPLAY");
  }

  // A display number nobody serves.
  static int Unused() {
    int n = 60;
    while (Exists(Socket(n)) || Exists(Lock(n))) ++n;
    return n;
  }

 private:
  static std::string Socket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
  static std::string Lock(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }

  // Starts Xvfb on :n and waits (at most 5 s) until it serves: its socket exists and the
  // lock file names our child, so a server another process started at the same moment is
  // not taken for ours.
  bool Launch(int n) {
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
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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

XServer server;
std::string skipReason;

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

SDL_Color ReadPixel(int x, int y) {
  SDL_Renderer* r = SDL_GetRenderer(TheWindow());
  Uint32 px = 0;
  SDL_Rect one{x, y, 1, 1};
  EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0) << SDL_GetError();
  return {Uint8(px >> 16), Uint8(px >> 8), Uint8(px), 255};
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

class SdlDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skipReason = server.Start();
    // The software renderer's read-back is exact, so pixel checks do not depend on a GPU.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  static void TearDownTestSuite() { server.Stop(); }

  void SetUp() override {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    std::string message;
    display_ = MakeSdlDisplay(&message);
    ASSERT_TRUE(display_) << message;
    // Let the window's own start-up events (map, expose, focus) pass.
    for (int i = 0; i < 3; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    keys_.clear();
    mouse_.clear();
  }
  void TearDown() override { display_.reset(); }

  void Pump() { display_->Pump(keys_, mouse_); }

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
  static void PushMotion(int x, int y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  // Resizes the window and waits (at most 2 s) until the renderer has the new size.
  void Resize(int w, int h) {
    SDL_SetWindowSize(TheWindow(), w, h);
    SDL_Renderer* r = SDL_GetRenderer(TheWindow());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int ow = 0, oh = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      Pump();
      SDL_GetRendererOutputSize(r, &ow, &oh);
      if (ow == w && oh == h) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "window stayed " << ow << "x" << oh;
  }

  std::unique_ptr<Display> display_;
  std::deque<std::string> keys_;
  std::deque<MouseEvent> mouse_;
};

TEST_F(SdlDisplayTest, OpensAWindowWithAnEventDescriptor) {
  EXPECT_FALSE(display_->Headless());
  SDL_Window* w = TheWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "ZOVA");
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  EXPECT_EQ(ww, 960);
  EXPECT_EQ(wh, 720);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  display_->SetTitle("ZOVA N0CALL");
  EXPECT_STREQ(SDL_GetWindowTitle(w), "ZOVA N0CALL");

  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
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
  display_->Present(canvas);
  PushButton(SDL_BUTTON_RIGHT, 480, 360);
  PushButton(SDL_BUTTON_MIDDLE, 10, 10);  // not used by the program
  PushButton(SDL_BUTTON_LEFT, 0, 0);
  PushMotion(100, 100);
  PushMotion(959, 719);  // a run of moves leaves its last one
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

TEST_F(SdlDisplayTest, PresentShowsTheVisiblePageThroughThePalette) {
  Canvas canvas;
  canvas.SetPalette(0, 1);  // a blue background tells the picture from the black bars
  Block(canvas, 100, 100, 8, 12);
  display_->Present(canvas);
  // 640 x 350 stretched to 960 x 720: x by 1.5, y by 720/350.
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(12));
  EXPECT_PIXEL(10, 10, canvas.PaletteRgb(0));
  EXPECT_PIXEL(959, 719, canvas.PaletteRgb(0));

  // Nothing changed: Present leaves the window alone (paint it over to see).
  SDL_Renderer* r = SDL_GetRenderer(TheWindow());
  SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  display_->Present(canvas);
  EXPECT_PIXEL(10, 10, (Rgb{0, 255, 0}));

  // A change on the page is shown; so is a palette change.
  Block(canvas, 100, 100, 8, 14);
  display_->Present(canvas);
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(14));
  EXPECT_PIXEL(10, 10, canvas.PaletteRgb(0));
  canvas.SetPalette(14, 4);
  display_->Present(canvas);
  EXPECT_PIXEL(104 * 3 / 2, 104 * 720 / 350, canvas.PaletteRgb(14));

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

TEST_F(SdlDisplayTest, PresentsA200LineCanvas) {
  Canvas canvas(ScreenMode::Ega200);
  Block(canvas, 300, 50, 4, 10);
  display_->Present(canvas);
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
  const char* oldDisplay = std::getenv("DISPLAY");
  std::string saved = oldDisplay ? oldDisplay : "";
  setenv("DISPLAY", (":" + std::to_string(XServer::Unused())).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string message;
  auto display = MakeSdlDisplay(&message);
  unsetenv("SDL_VIDEODRIVER");
  if (oldDisplay)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
  EXPECT_EQ(display, nullptr);
  EXPECT_TRUE(message.starts_with("Cannot open a window: ")) << message;
  EXPECT_TRUE(message.ends_with(". Use --headless to run without one.")) << message;
  EXPECT_GT(message.size(), std::string("Cannot open a window: . Use --headless to run without one.").size());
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
