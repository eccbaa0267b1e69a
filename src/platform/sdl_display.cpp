// The SDL window: shows the canvas's visible page at the 4:3 shape of the monitor the program
// was drawn for (stretched smoothly, or in whole pixels so that letters keep even strokes;
// letterboxed in a resizable window), and turns the window's keyboard and mouse into the
// program's key codes and pointer events.
//
// A frame goes out only when the page changed, at most 60 a second, and only the part that
// changed is converted and sent. On a screen with as many pixels as window units (X11, and
// every screen that is not high-density) the page goes into the window surface, which SDL
// hands to the X server through shared memory: no GPU, no GL library and its threads, and a
// frame costs only its changed rows. A high-density window (more pixels than units) is drawn
// through an SDL renderer at the full pixel size instead, as is a window whose surface SDL
// cannot give in 32-bit pixels.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/window_geometry.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace zova::platform {
namespace {

using Steady = std::chrono::steady_clock;
constexpr Steady::duration kFrameInterval = std::chrono::microseconds(1000000 / 60);
// More changed areas than this in one frame are sent as the one rectangle around them all.
constexpr size_t kMaxRects = 32;

// Shifted function keys have scan codes 84..93 on the PC. Shift-F3 thereby gives code 86,
// the key that zooms in by a factor of 8 (Ctrl-PgUp, 132, zooms out by 8; Ctrl-PgDn keeps
// its own code 118).
constexpr int kShiftF1 = 84;

// The upper half of code page 437 as Unicode, to take typed characters such as the degree
// sign into the program's character set.
constexpr std::array<uint16_t, 128> kCp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Typed text (UTF-8) as program characters: ASCII as it is, characters that code page 437
// has as their byte there, anything else dropped.
void TakeText(std::string_view utf8, std::deque<std::string>& keys) {
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + len > utf8.size()) break;
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    if (cp >= 0x20 && cp < 0x7F) {
      keys.emplace_back(1, static_cast<char>(cp));
    } else if (cp >= 0xA0) {
      auto it = std::find(kCp437High.begin(), kCp437High.end(), cp);
      if (it != kCp437High.end()) keys.emplace_back(1, static_cast<char>(0x80 + (it - kCp437High.begin())));
    }
  }
}


// SDL's video drivers that show nothing a person can see.
bool Invisible(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Whether a Wayland compositor can be reached: WAYLAND_DISPLAY, or its usual socket.
bool WaylandThere() {
  if (Set("WAYLAND_DISPLAY")) return true;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return run && *run && std::filesystem::exists(std::filesystem::path(run) / "wayland-0", ec);
}

// The drivers worth trying, in SDL's order: those that can show a window here. X11 needs
// DISPLAY and Wayland its compositor (asking them without one only prints noise); the
// console's KMSDRM is tried as it is.
std::string VisibleDrivers() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (Invisible(name) || (name == "x11" && !Set("DISPLAY")) || (name == "wayland" && !WaylandThere())) continue;
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

// ZOVA_SDL_RENDERER=1: draw through a renderer, for comparisons.
bool RendererInEnvironment() {
  const char* v = std::getenv("ZOVA_SDL_RENDERER");
  return v && *v && std::string_view(v) != "0";
}

std::string NoDisplayText() {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return "there is no display (DISPLAY is not set)";
  return SDL_GetError();
}

class SdlDisplay final : public Display {
 public:
  explicit SdlDisplay(const WindowOptions& options)
      : integer_(options.integerScale), rendererAsked_(options.renderer || RendererInEnvironment()) {}

  ~SdlDisplay() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (readyFd_ >= 0) close(readyFd_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(std::string* message) {
    // A station runs for days: let the desktop's screen saver work (the program has its own).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window surface as X11 shared memory, not as a GL texture (which loads the GL
    // library, a software rasteriser on many machines, and its threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a driver named in SDL_VIDEODRIVER, only drivers that show a window are tried:
    // a station must not run unseen, waiting for answers nobody can see.
    const bool driverNamed = Set("SDL_VIDEODRIVER");
    if (!driverNamed) {
      const std::string drivers = VisibleDrivers();
      if (drivers.empty()) return Fail(message, NoDisplayText());
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(message, NoDisplayText());
    videoUp_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverNamed && (!driver || Invisible(driver)))
      return Fail(message, std::string("SDL found no display, only its ") + (driver ? driver : "unknown") + " driver");
    window_ = SDL_CreateWindow("ZOVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) return Fail(message, SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 240);
    PlaceWindow();
    SDL_ShowWindow(window_);
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if ((rendererAsked_ || pw > ww || ph > wh || !SurfaceUsable()) && !UseRenderer())
      return Fail(message, SDL_GetError());
    SDL_StartTextInput();
    FindEventFd();
    return true;
  }

  bool Headless() const override { return false; }

  void Present(const Canvas& canvas) override {
    if (!pending_ && !stale_ && &canvas == canvas_ && canvas.Generation() == generation_) return;
    pending_ = true;
    const auto now = Steady::now();
    if (now - lastFrame_ < kFrameInterval) return;  // NextFrameIn says when it may go
    lastFrame_ = now;
    pending_ = false;
    canvas_ = &canvas;
    generation_ = canvas.Generation();
    Show(canvas);
  }

  double NextFrameIn() const override {
    if (!pending_) return Display::NextFrameIn();
    const auto left = lastFrame_ + kFrameInterval - Steady::now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
  }

  uint64_t FramesShown() const override { return frames_; }

  void Pump(std::deque<std::string>& keys, std::deque<MouseEvent>& mouse) override {
    SDL_PumpEvents();
    SDL_Event ev;
    bool exposed = false;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT:
          switch (ev.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
              closeRequested_ = true;
              break;
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              stale_ = true;
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
              exposed = true;
              break;
            default:
              break;
          }
          break;
        case SDL_RENDER_TARGETS_RESET:
          // The texture's contents may be gone: it is filled again.
          stale_ = true;
          break;
        case SDL_RENDER_DEVICE_RESET:
          // The texture itself is gone: it is made again, and filled.
          if (texture_) SDL_DestroyTexture(texture_);
          texture_ = nullptr;
          stale_ = true;
          break;
        case SDL_KEYDOWN:
          TakeKey(ev.key.keysym, keys);
          break;
        case SDL_TEXTINPUT:
          TakeText(ev.text.text, keys);
          break;
        case SDL_MOUSEMOTION: {
          // Pointing is no event: only a drag with the left button moves anything.
          if (!(ev.motion.state & SDL_BUTTON_LMASK)) break;
          MouseEvent m{MouseEvent::Move, 0, 0};
          ToCanvas(ev.motion.x, ev.motion.y, m);
          // Positions are absolute, so a run of moves is worth only its last one.
          if (!mouse.empty() && mouse.back().kind == MouseEvent::Move)
            mouse.back() = m;
          else
            mouse.push_back(m);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.button == SDL_BUTTON_LEFT || ev.button.button == SDL_BUTTON_RIGHT) {
            MouseEvent m{ev.button.button == SDL_BUTTON_LEFT ? MouseEvent::LeftDown : MouseEvent::RightDown, 0, 0};
            ToCanvas(ev.button.x, ev.button.y, m);
            mouse.push_back(m);
          }
          break;
        case SDL_MOUSEWHEEL: {
          int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
          MouseEvent m{notches > 0 ? MouseEvent::WheelUp : MouseEvent::WheelDown, 0, 0};
          ToCanvas(ev.wheel.mouseX, ev.wheel.mouseY, m);
          // A fast spin gives several notches in one event; a few are enough.
          for (int n = std::min(std::abs(notches), 3); n > 0; --n) mouse.push_back(m);
          break;
        }
        default:
          break;
      }
    }
    // What the window showed is drawn again at once for a new size or scaling, and put back
    // where the desktop uncovered it.
    if (shown_.empty()) return;
    if (stale_) {
      if (Ready()) DrawAll();
    } else if (exposed) {
      Reshow();
    }
  }

  // The X connection, unless SDL or Xlib already hold events read from it: then a
  // descriptor that is always readable, so a wait on it returns at once and the next Pump
  // takes them (drawing reads the connection too and may leave events queued in Xlib).
  int EventFd() const override {
    if (xFd_ < 0) return -1;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XlibQueued()) return readyFd_;
    return xFd_;
  }

  bool CloseRequested() const override { return closeRequested_; }
  void CloseHandled() override { closeRequested_ = false; }

  void SetTitle(std::string_view title) override { SDL_SetWindowTitle(window_, std::string(title).c_str()); }

 private:
  bool Fail(std::string* message, const std::string& why) {
    if (message) *message = "Cannot open a window: " + why + ". Use --headless to run without one.";
    return false;
  }

  // The start size: the largest whole multiple of the page at 4:3 that fits the usable part
  // of the screen the window opens on (in its pixels, so a high-density screen gets its
  // share), centred there.
  void PlaceWindow() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // 0 when not known yet
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    const double dx = ww > 0 && pw > 0 ? static_cast<double>(pw) / ww : 1;
    const double dy = wh > 0 && ph > 0 ? static_cast<double>(ph) / wh : 1;
    const int availW = std::max(1, usable.w - left - right), availH = std::max(1, usable.h - top - bottom);
    const PixelSize px = StartSize(static_cast<int>(availW * dx), static_cast<int>(availH * dy), integer_);
    const int w = std::max(1, static_cast<int>(std::lround(px.w / dx)));
    const int h = std::max(1, static_cast<int>(std::lround(px.h / dy)));
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, usable.x + left + std::max(0, (availW - w) / 2),
                          usable.y + top + std::max(0, (availH - h) / 2));
  }

  // Whether the window surface can be drawn into: 32-bit pixels.
  bool SurfaceUsable() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s && s->format && s->format->BytesPerPixel == 4;
  }

  bool UseRenderer() {
    surfaceMode_ = false;
    surface_ = nullptr;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    stale_ = true;
    return renderer_ != nullptr;
  }

  void FindEventFd() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    readyFd_ = eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);  // holds 1 and is never read
    if (readyFd_ < 0) return;
    xDisplay_ = info.info.x11.display;
    xFd_ = ConnectionNumber(info.info.x11.display);
#endif
  }

  bool XlibQueued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    return xDisplay_ && XEventsQueued(static_cast<::Display*>(xDisplay_), QueuedAlready) > 0;
#else
    return false;
#endif
  }

  // Takes the canvas's visible page into shown_ and sends what differs from what was shown.
  void Show(const Canvas& canvas) {
    const int height = canvas.Height();
    std::array<Rgb, 16> palette;
    for (int i = 0; i < 16; ++i) palette[i] = canvas.PaletteRgb(i);
    const uint8_t* src = canvas.Pixels(canvas.VisiblePage());
    const size_t bytes = static_cast<size_t>(Canvas::kWidth) * height;
    if (height != shownHeight_ || !SamePalette(palette)) {
      shownHeight_ = height;
      shownPalette_ = palette;
      stale_ = true;
    }
    if (stale_) {
      shown_.assign(src, src + bytes);
      if (Ready()) DrawAll();
      return;
    }
    if (!Ready()) return;
    if (stale_) {  // the output changed under us: everything goes again
      shown_.assign(src, src + bytes);
      DrawAll();
      return;
    }
    rects_.clear();
    constexpr int w = Canvas::kWidth;
    for (int y = 0; y < height;) {
      const uint8_t* a = src + static_cast<size_t>(y) * w;
      uint8_t* b = shown_.data() + static_cast<size_t>(y) * w;
      if (std::memcmp(a, b, w) == 0) {
        ++y;
        continue;
      }
      // A run of changed rows, and the columns that changed in it.
      const int y0 = y;
      int x0 = w, x1 = 0;
      for (; y < height; ++y) {
        a = src + static_cast<size_t>(y) * w;
        b = shown_.data() + static_cast<size_t>(y) * w;
        if (std::memcmp(a, b, w) == 0) break;
        int first = 0, last = w - 1;
        while (a[first] == b[first]) ++first;
        while (a[last] == b[last]) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        std::memcpy(b, a, w);
      }
      Convert(x0, x1, y0, y);
    }
    if (rects_.empty()) return;  // drawn over with the same pixels
    if (rects_.size() > kMaxRects) {
      SDL_Rect all = rects_[0];
      for (const SDL_Rect& r : rects_) SDL_UnionRect(&all, &r, &all);
      rects_.assign(1, all);
    }
    Send();
  }

  bool SamePalette(const std::array<Rgb, 16>& p) const {
    for (int i = 0; i < 16; ++i)
      if (p[i].r != shownPalette_[i].r || p[i].g != shownPalette_[i].g || p[i].b != shownPalette_[i].b) return false;
    return true;
  }

  // Makes the output ready for drawing: the surface (or the renderer's texture) of the
  // window's present size, and the picture's geometry in it. A change marks everything stale.
  bool Ready() {
    int w = 0, h = 0;
    if (surfaceMode_) {
      SDL_Surface* s = SDL_GetWindowSurface(window_);
      if (!s || s->format->BytesPerPixel != 4) {
        if (!UseRenderer()) return false;
        return Ready();
      }
      if (s != surface_) stale_ = true;
      surface_ = s;
      w = s->w;
      h = s->h;
    } else {
      SDL_GetRendererOutputSize(renderer_, &w, &h);
      if (!texture_ || textureHeight_ != shownHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, Canvas::kWidth,
                                     shownHeight_);
        textureHeight_ = texture_ ? shownHeight_ : 0;
        if (!texture_) return false;
        stale_ = true;
      }
    }
    if (w != outW_ || h != outH_ || layoutHeight_ != shownHeight_ || layoutInteger_ != integer_) {
      outW_ = w;
      outH_ = h;
      layoutHeight_ = shownHeight_;
      layoutInteger_ = integer_;
      Layout();
      stale_ = true;
    }
    for (int i = 0; i < 16; ++i) {
      const Rgb c = shownPalette_[i];
      lut_[i] = surfaceMode_ ? SDL_MapRGB(surface_->format, c.r, c.g, c.b)
                             : 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    return true;
  }

  // Where each canvas column and row goes in the output (nearest pixel).
  void Layout() {
    const int height = std::max(1, layoutHeight_);
    pic_ = PictureRect(outW_, outH_, height, integer_);
    colOf_.resize(static_cast<size_t>(std::max(0, pic_.w)));
    for (int X = 0; X < pic_.w; ++X) colOf_[X] = static_cast<int>(static_cast<int64_t>(X) * Canvas::kWidth / pic_.w);
    colStart_.resize(Canvas::kWidth + 1);
    for (int x = 0; x <= Canvas::kWidth; ++x)
      colStart_[x] = static_cast<int>((static_cast<int64_t>(x) * pic_.w + Canvas::kWidth - 1) / Canvas::kWidth);
    rowStart_.resize(static_cast<size_t>(height) + 1);
    for (int y = 0; y <= height; ++y)
      rowStart_[y] = static_cast<int>((static_cast<int64_t>(y) * pic_.h + height - 1) / height);
  }

  // Converts canvas columns x0..x1-1 of rows y0..y1-1 (as shown_ holds them) into the output,
  // and notes the rectangle to send.
  void Convert(int x0, int x1, int y0, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    constexpr int w = Canvas::kWidth;
    if (!surfaceMode_) {
      // The texture takes canvas pixels; the renderer scales them.
      row_.resize(static_cast<size_t>(x1 - x0) * (y1 - y0));
      uint32_t* out = row_.data();
      for (int y = y0; y < y1; ++y) {
        const uint8_t* in = shown_.data() + static_cast<size_t>(y) * w;
        for (int x = x0; x < x1; ++x) *out++ = lut_[in[x] & 15];
      }
      const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
      SDL_UpdateTexture(texture_, &r, row_.data(), (x1 - x0) * 4);
      rects_.push_back(r);
      return;
    }
    const int X0 = colStart_[x0], X1 = colStart_[x1], Y0 = rowStart_[y0], Y1 = rowStart_[y1];
    if (X1 <= X0 || Y1 <= Y0) return;  // a window too small to show these pixels
    const bool lock = SDL_MUSTLOCK(surface_);
    if (lock && SDL_LockSurface(surface_) != 0) return;
    auto* base = static_cast<uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch;
    for (int y = y0; y < y1; ++y) {
      const int ya = pic_.y + rowStart_[y], yb = pic_.y + rowStart_[y + 1];
      if (ya >= yb) continue;
      const uint8_t* in = shown_.data() + static_cast<size_t>(y) * w;
      auto* first = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(ya) * pitch) + pic_.x;
      for (int X = X0; X < X1; ++X) first[X] = lut_[in[colOf_[X]] & 15];
      for (int yy = ya + 1; yy < yb; ++yy)
        std::memcpy(reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(yy) * pitch) + pic_.x + X0, first + X0,
                    static_cast<size_t>(X1 - X0) * 4);
    }
    if (lock) SDL_UnlockSurface(surface_);
    rects_.push_back({pic_.x + X0, pic_.y + Y0, X1 - X0, Y1 - Y0});
  }

  // The whole window again: black bars and every row of the page.
  void DrawAll() {
    stale_ = false;
    rects_.clear();
    if (surfaceMode_) SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    Convert(0, Canvas::kWidth, 0, shownHeight_);
    rects_.assign(1, {0, 0, outW_, outH_});
    Send();
  }

  // Puts the converted rectangles on the screen.
  void Send() {
    ++frames_;
    if (surfaceMode_) {
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
      return;
    }
    Reshow();
  }

  // Shows again what the output holds (the desktop uncovered the window).
  void Reshow() {
    if (surfaceMode_) {
      if (surface_) SDL_UpdateWindowSurface(window_);
      return;
    }
    if (!texture_) return;
    const SDL_Rect dst{pic_.x, pic_.y, pic_.w, pic_.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  // Window coordinates to canvas pixels, undoing the picture's placement; points on the
  // black bars go to the nearest edge of the picture.
  void ToCanvas(int wx, int wy, MouseEvent& m) const {
    int winW = 0, winH = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (winW <= 0 || winH <= 0 || w <= 0 || h <= 0) return;
    const int height = shownHeight_ > 0 ? shownHeight_ : 350;
    const PixelRect img = PictureRect(w, h, height, integer_);
    if (img.w <= 0 || img.h <= 0) return;
    // Output pixels per window unit differ on high-density screens.
    const int64_t ox = static_cast<int64_t>(wx) * w / winW - img.x;
    const int64_t oy = static_cast<int64_t>(wy) * h / winH - img.y;
    m.x = static_cast<int>(std::clamp<int64_t>(ox * Canvas::kWidth / img.w, 0, Canvas::kWidth - 1));
    m.y = static_cast<int>(std::clamp<int64_t>(oy * height / img.h, 0, height - 1));
  }

  void TakeKey(const SDL_Keysym& k, std::deque<std::string>& keys) {
    const bool shift = k.mod & KMOD_SHIFT, ctrl = k.mod & KMOD_CTRL, alt = k.mod & KMOD_ALT;
    auto ext = [&](int scan) { Emit(keys::Ext(scan), keys); };

    // The keypad: with NumLock (and no Shift) its digits arrive as typed text; otherwise
    // the keys are the cursor keys they are labelled with, as on the PC.
    const bool keypadDigits = ((k.mod & KMOD_NUM) != 0) != shift;
    switch (k.scancode) {
      case SDL_SCANCODE_KP_ENTER: return Emit(std::string(1, keys::kEnter), keys);
      case SDL_SCANCODE_KP_8: if (!keypadDigits) ext(keys::kUp); return;
      case SDL_SCANCODE_KP_2: if (!keypadDigits) ext(keys::kDown); return;
      case SDL_SCANCODE_KP_4: if (!keypadDigits) ext(keys::kLeft); return;
      case SDL_SCANCODE_KP_6: if (!keypadDigits) ext(keys::kRight); return;
      case SDL_SCANCODE_KP_7: if (!keypadDigits) ext(keys::kHome); return;
      case SDL_SCANCODE_KP_1: if (!keypadDigits) ext(keys::kEnd); return;
      case SDL_SCANCODE_KP_9: if (!keypadDigits) ext(ctrl ? keys::kCtrlPgUp : keys::kPgUp); return;
      case SDL_SCANCODE_KP_3: if (!keypadDigits) ext(ctrl ? keys::kCtrlPgDn : keys::kPgDn); return;
      case SDL_SCANCODE_KP_0: if (!keypadDigits) ext(keys::kIns); return;
      case SDL_SCANCODE_KP_PERIOD: if (!keypadDigits) ext(keys::kDel); return;
      case SDL_SCANCODE_KP_5: return;
      default: break;
    }

    // Shift or Ctrl with an arrow: the PC's Ctrl-arrow codes, which the map cursor takes
    // as five-fold steps.
    switch (k.sym) {
      case SDLK_RETURN: return Emit(std::string(1, keys::kEnter), keys);
      case SDLK_ESCAPE: return Emit(std::string(1, keys::kEsc), keys);
      case SDLK_TAB: return Emit(std::string(1, keys::kTab), keys);
      case SDLK_BACKSPACE: return Emit(std::string(1, keys::kBksp), keys);
      case SDLK_UP: return ext(shift || ctrl ? keys::kShiftUp : keys::kUp);
      case SDLK_DOWN: return ext(shift || ctrl ? keys::kShiftDown : keys::kDown);
      case SDLK_LEFT: return ext(shift || ctrl ? keys::kShiftLeft : keys::kLeft);
      case SDLK_RIGHT: return ext(shift || ctrl ? keys::kShiftRight : keys::kRight);
      case SDLK_PAGEUP: return ext(ctrl ? keys::kCtrlPgUp : keys::kPgUp);
      case SDLK_PAGEDOWN: return ext(ctrl ? keys::kCtrlPgDn : keys::kPgDn);
      case SDLK_HOME: return ext(keys::kHome);
      case SDLK_END: return ext(keys::kEnd);
      case SDLK_INSERT: return ext(keys::kIns);
      case SDLK_DELETE: return ext(keys::kDel);
      default: break;
    }
    // F11 and F12 are the window's own (the PC keyboard the program knows ends at F10):
    // full screen, and whole-pixel scaling.
    if (k.sym == SDLK_F11 || k.sym == SDLK_F12) {
      if (shift || ctrl || alt) return;
      if (k.sym == SDLK_F11) {
        ToggleFullscreen();
      } else {
        integer_ = !integer_;
        stale_ = true;
      }
      return;
    }
    if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) {
      if (ctrl || alt) return;
      const int n = k.sym - SDLK_F1;
      return ext(shift ? kShiftF1 + n : keys::kF1 + n);
    }
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
      const char letter = static_cast<char>(k.sym - SDLK_a + 'A');
      if (alt && !ctrl) {
        // A key that types something other than its letter while Alt is held (AltGr on
        // many layouts) is a character, not an Alt command: let its text through.
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT &&
            !(std::strlen(next.text.text) == 1 && std::toupper(static_cast<unsigned char>(next.text.text[0])) == letter))
          return;
        return ext(keys::AltScan(letter));
      }
      if (ctrl && !alt) return Emit(std::string(1, static_cast<char>(letter - 'A' + 1)), keys);
    }
  }

  // A key taken from a key-down event; the text the same key press may also have typed
  // (an Alt-letter types its letter on some systems) is dropped.
  void Emit(std::string key, std::deque<std::string>& keys) {
    keys.push_back(std::move(key));
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT)
      SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  SDL_Window* window_ = nullptr;
  bool videoUp_ = false;
  bool integer_ = false;  // whole output pixels per canvas pixel (F12 switches)
  bool rendererAsked_ = false;
  // The output: the window surface, or a renderer and its texture of the page's size.
  bool surfaceMode_ = true;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureHeight_ = 0;
  // What the window shows: the page's pixels as last sent, its height and palette.
  std::vector<uint8_t> shown_;
  int shownHeight_ = 0;
  std::array<Rgb, 16> shownPalette_{};
  // The canvas and generation last looked at, and whether a change waits for its frame.
  const Canvas* canvas_ = nullptr;
  uint64_t generation_ = 0;
  bool pending_ = false;
  bool stale_ = true;  // the whole window is to be drawn again
  Steady::time_point lastFrame_{};
  uint64_t frames_ = 0;
  // The output's size and the picture's place in it; where each canvas column and row goes.
  int outW_ = 0, outH_ = 0, layoutHeight_ = 0;
  bool layoutInteger_ = false;
  PixelRect pic_;
  std::vector<int> colOf_, colStart_, rowStart_;
  std::array<uint32_t, 16> lut_{};  // the palette in the output's pixel format
  std::vector<SDL_Rect> rects_;     // the parts of this frame
  std::vector<uint32_t> row_;       // converted pixels for the texture
  bool closeRequested_ = false;
  int xFd_ = -1;
  int readyFd_ = -1;
  void* xDisplay_ = nullptr;
};

}  // namespace

std::unique_ptr<Display> MakeSdlDisplay(std::string* message, const WindowOptions& options) {
  auto display = std::make_unique<SdlDisplay>(options);
  if (!display->Open(message)) return nullptr;
  return display;
}

}  // namespace zova::platform
