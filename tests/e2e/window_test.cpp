// The real station in its window on an Xvfb screen of 1920x1080, driven by the X server's
// own pointer (XTest): the size it starts at, the wheel's zoom, a pointer that only points,
// and a click on a list row; and without a display, a station that says so and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "e2e/process.h"
#include "scoped_env.h"
#include "xvfb.h"

// Xlib last, and its macros that clash with names elsewhere taken back.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#undef None
#undef Bool
#undef Status

namespace zova::e2e {
namespace {

using test::ScopedEnv;

const std::string kNoDisplay =
    "zova: Cannot open a window: there is no display (DISPLAY is not set). Use --headless to run without one.";

TEST(Window, WithoutADisplayZovaSaysSoAndEndsUnlessToldToRunHeadless) {
  ScopedEnv noX("DISPLAY"), noWayland("WAYLAND_DISPLAY"), noDriver("SDL_VIDEODRIVER");
  TempDir tmp;
  const auto dir = tmp / "station";
  std::string out;
  EXPECT_EQ(RunZova({"--dir", dir.string()}, tmp, &out, 30), 1);
  EXPECT_NE(out.find(kNoDisplay), std::string::npos) << out;
  EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing is set up for a station that cannot be seen";
  // Told, it runs headless (here: the first-time set-up, ended by the script).
  WriteFile(tmp / "quit.txt", "quit\n");
  EXPECT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "quit.txt").string()}, tmp, &out), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "MAPLIST.USA"));
}

TEST(Window, VersionAndHelp) {
  TempDir tmp;
  std::string out;
  EXPECT_EQ(RunZova({"--version"}, tmp, &out), 0);
  EXPECT_EQ(out, "zova 7.2b\n");
  EXPECT_EQ(RunZova({"--help"}, tmp, &out), 0);
  for (const char* option : {"--version", "--integer-scale", "--headless", "--dir", "--script", "--kiss"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
}

// The X side of the test: the station's window, its pixels, and the pointer.
class Screen {
 public:
  explicit Screen(const std::string& name) : d_(XOpenDisplay(name.c_str())) {}
  ~Screen() {
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }
  bool HasXTest() {
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(d_, &event, &error, &major, &minor);
  }
  // The station's window: the one shown top-level window (waits for it, at most 20 s).
  bool FindWindow() {
    return WaitUntil(
        [&] {
          ::Window root = 0, parent = 0, *kids = nullptr;
          unsigned n = 0;
          if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &kids, &n)) return false;
          for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d_, kids[i], &a) && a.map_state == IsViewable && a.width > 100) {
              win_ = kids[i];
              x_ = a.x;
              y_ = a.y;
              w_ = a.width;
              h_ = a.height;
            }
          }
          if (kids) XFree(kids);
          return win_ != 0;
        },
        20);
  }
  int x() const { return x_; }
  int y() const { return y_; }
  int w() const { return w_; }
  int h() const { return h_; }
  // A window pixel as 0xRRGGBB.
  unsigned long Pixel(int x, int y) {
    XImage* img = XGetImage(d_, win_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xFFFFFFFF;
    unsigned long px = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return px;
  }
  // The pointer to a point of the window, and a button pressed and let go there (4 is the
  // wheel turned forward, 5 back).
  void Point(int x, int y) {
    XTestFakeMotionEvent(d_, -1, x_ + x, y_ + y, 0);
    XSync(d_, 0);
  }
  void Click(int x, int y, unsigned button) {
    Point(x, y);
    XTestFakeButtonEvent(d_, button, 1, 0);
    XTestFakeButtonEvent(d_, button, 0, 0);
    XSync(d_, 0);
  }

 private:
  ::Display* d_;
  ::Window win_ = 0;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

// The range the map's readout shows (row 1: " Rng  64 Nmiles"), or -1.
int Range(const std::string& dump) {
  std::smatch m;
  const std::string row = Row(dump, 1);
  return std::regex_search(row, m, std::regex(" Rng *([0-9]+) ")) ? std::stoi(m[1]) : -1;
}

// The first text row that shows `text`, or 0.
int RowWith(const std::string& dump, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (Row(dump, r).find(text) != std::string::npos) return r;
  return 0;
}

TEST(Window, StartsAtItsSizeZoomsWithTheWheelAndSelectsTheClickedRow) {
  test::Xvfb xvfb;
  if (std::string why = xvfb.Start("1920x1080x24"); !why.empty()) GTEST_SKIP() << why;
  ScopedEnv display("DISPLAY", xvfb.Name()), noWayland("WAYLAND_DISPLAY"), noDriver("SDL_VIDEODRIVER");
  Screen screen(xvfb.Name());
  ASSERT_TRUE(screen.ok());
  if (!screen.HasXTest()) GTEST_SKIP() << "the X server has no XTest";
  TempDir tmp;
  LiveStation s(tmp);
  s.window = true;
  ASSERT_EQ(s.Start(), "");

  // 1280 x 960, twice 640 x 480 (three times is too high for 1080 lines), centred.
  ASSERT_TRUE(screen.FindWindow());
  EXPECT_EQ(screen.w(), 1280);
  EXPECT_EQ(screen.h(), 960);
  EXPECT_EQ(screen.x(), 320);
  EXPECT_EQ(screen.y(), 60);
  // The picture fills it: 2 window pixels a page column, 960/350 a page row.
  auto wx = [](double col) { return static_cast<int>(col * 2); };
  auto wy = [](double row) { return static_cast<int>(row * 960 / 350); };

  const std::string before = s.Text("before.txt", "key SPACE\nwait 1\n");
  const int range = Range(before);
  ASSERT_GT(range, 1) << before;
  // Pointing alone moves nothing: the cursor's readout stays.
  screen.Point(wx(100), wy(100));
  screen.Point(wx(500), wy(250));
  const std::string pointed = s.Text("pointed.txt", "wait 1\n");
  EXPECT_EQ(Row(pointed, 2), Row(before, 2));
  EXPECT_EQ(Row(pointed, 3), Row(before, 3));
  EXPECT_EQ(Range(pointed), range);

  // The wheel forward zooms in as PgDn does; back twice zooms out twice.
  screen.Click(wx(320), wy(175), 4);
  std::string dump;
  int n = 0;
  EXPECT_TRUE(WaitUntil([&] { return Range(dump = s.Text("in" + std::to_string(n++) + ".txt")) == range / 2; }, 20))
      << dump;
  screen.Click(wx(320), wy(175), 5);
  screen.Click(wx(320), wy(175), 5);
  EXPECT_TRUE(WaitUntil([&] { return Range(dump = s.Text("out" + std::to_string(n++) + ".txt")) == range * 2; }, 20))
      << dump;

  // Three stations on the POSITS page; a click on one's row selects it (the yellow frame
  // round the row), and a click on the selected row opens its commands.
  for (const char* line : {"W1CLK>ZOVA,RELAY*:!3850.00N/09720.00W-first", "W2CLK>ZOVA,RELAY*:!3840.00N/09710.00W-second",
                           "W3CLK>ZOVA,RELAY*:!3830.00N/09700.00W-third"})
    s.Hear(line);
  std::string posits;
  ASSERT_TRUE(WaitUntil([&] { return RowWith(posits = s.Text("posits" + std::to_string(n++) + ".txt", "key P\nwait 0.5\n"), "W3CLK") > 0; }, 20))
      << posits;
  const int second = RowWith(posits, "W2CLK"), third = RowWith(posits, "W3CLK");
  ASSERT_GT(second, 5);
  constexpr unsigned long kYellow = 0xFFFF55;
  auto framed = [&](int row) { return screen.Pixel(wx(2), wy((row - 1) * 14.0) + 1) == kYellow; };
  EXPECT_FALSE(framed(second));
  screen.Click(wx(400), wy((second - 1) * 14 + 7), 1);
  EXPECT_TRUE(WaitUntil([&] { return framed(second); }, 20)) << "row " << second << " not selected";
  const std::string selected = s.Text("selected.txt", "wait 0.5\n");
  EXPECT_EQ(RowWith(selected, "CMDS:"), 0) << "a first click only selects";
  screen.Click(wx(400), wy((second - 1) * 14 + 7), 1);
  EXPECT_TRUE(WaitUntil([&] { return RowWith(dump = s.Text("cmds" + std::to_string(n++) + ".txt"), "CMDS: Alarm, Change") > 0; }, 20))
      << dump;
  EXPECT_NE(RowWith(dump, " Cursr@ W2CLK"), 0) << dump;

  // Enter acts on a row the click selected, as on one the arrows selected.
  s.Text("closed.txt", "key ESC\nkey P\nwait 0.5\n");
  screen.Click(wx(400), wy((third - 1) * 14 + 7), 1);
  EXPECT_TRUE(WaitUntil([&] { return framed(third); }, 20)) << "row " << third << " not selected";
  dump = s.Text("enter.txt", "key ENTER\nwait 0.5\n");
  EXPECT_NE(RowWith(dump, "CMDS: Alarm, Change"), 0) << dump;
  EXPECT_NE(RowWith(dump, " Cursr@ W3CLK"), 0) << dump;

  // A window stays when its script ends: quit ends it.
  s.zova().Send("key ESC\nquit\n");
  EXPECT_EQ(s.zova().Wait(10), 0);
  EXPECT_EQ(s.zova().Output().find("ALSA"), std::string::npos) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
