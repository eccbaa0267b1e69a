// The SDL window: shows the canvas's visible page stretched to the 4:3 shape of the monitor
// the program was drawn for (letterboxed in a resizable window), and turns the window's
// keyboard and mouse into the program's key codes and pointer events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/display.h"
#include "platform/keys.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace zova::platform {
namespace {

constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;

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

// The largest 4:3 rectangle that fits in w x h, centred.
SDL_Rect Letterbox(int w, int h) {
  SDL_Rect r{0, 0, w, h};
  if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
    r.w = h * 4 / 3;
    r.x = (w - r.w) / 2;
  } else {
    r.h = w * 3 / 4;
    r.y = (h - r.h) / 2;
  }
  return r;
}

class SdlDisplay final : public Display {
 public:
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(message);
    videoUp_ = true;
    window_ = SDL_CreateWindow("ZOVA", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
    if (!window_) return Fail(message);
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Fail(message);
    SDL_StartTextInput();
    FindEventFd();
    return true;
  }

  bool Headless() const override { return false; }

  void Present(const Canvas& canvas) override {
    const int height = canvas.Height();
    if (!texture_ || textureHeight_ != height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   Canvas::kWidth, height);
      if (!texture_) return;
      textureHeight_ = height;
      shown_ = nullptr;
    }
    std::array<uint32_t, 16> lut;
    for (int i = 0; i < 16; ++i) {
      Rgb c = canvas.PaletteRgb(i);
      lut[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    const bool changed = shown_ != &canvas || shownGeneration_ != canvas.Generation() ||
                         shownPage_ != canvas.VisiblePage() || shownLut_ != lut;
    if (changed && !Upload(canvas, lut)) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (changed || redraw_ || w != outW_ || h != outH_) Render();
  }

  void Pump(std::deque<std::string>& keys, std::deque<MouseEvent>& mouse) override {
    SDL_PumpEvents();
    SDL_Event ev;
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
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
              redraw_ = true;
              break;
            default:
              break;
          }
          break;
        case SDL_RENDER_TARGETS_RESET:
          redraw_ = true;
          break;
        case SDL_RENDER_DEVICE_RESET:
          // The texture's contents are gone: upload again at the next Present.
          shown_ = nullptr;
          break;
        case SDL_KEYDOWN:
          TakeKey(ev.key.keysym, keys);
          break;
        case SDL_TEXTINPUT:
          TakeText(ev.text.text, keys);
          break;
        case SDL_MOUSEMOTION: {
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
        default:
          break;
      }
    }
    if (redraw_ && shown_) Render();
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
  bool Fail(std::string* message) {
    if (message)
      *message = std::string("Cannot open a window: ") + SDL_GetError() + ". Use --headless to run without one.";
    return false;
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

  bool Upload(const Canvas& canvas, const std::array<uint32_t, 16>& lut) {
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) != 0) return false;
    const uint8_t* src = canvas.Pixels(canvas.VisiblePage());
    for (int y = 0; y < textureHeight_; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + static_cast<ptrdiff_t>(y) * pitch);
      const uint8_t* in = src + static_cast<ptrdiff_t>(y) * Canvas::kWidth;
      for (int x = 0; x < Canvas::kWidth; ++x) row[x] = lut[in[x] & 15];
    }
    SDL_UnlockTexture(texture_);
    shown_ = &canvas;
    shownGeneration_ = canvas.Generation();
    shownPage_ = canvas.VisiblePage();
    shownLut_ = lut;
    return true;
  }

  void Render() {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    image_ = Letterbox(outW_, outH_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &image_);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
  }

  // Window coordinates to canvas pixels, undoing the letterbox; points on the black bars
  // go to the nearest edge of the picture.
  void ToCanvas(int wx, int wy, MouseEvent& m) const {
    int winW = 0, winH = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (winW <= 0 || winH <= 0 || w <= 0 || h <= 0) return;
    SDL_Rect img = Letterbox(w, h);
    const int height = textureHeight_ > 0 ? textureHeight_ : 350;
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

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool videoUp_ = false;
  int textureHeight_ = 0;
  // What the texture holds: which canvas, at which generation, page and palette.
  const Canvas* shown_ = nullptr;
  uint64_t shownGeneration_ = 0;
  int shownPage_ = -1;
  std::array<uint32_t, 16> shownLut_{};
  // What the window shows: the output size it was drawn for and where the picture went.
  int outW_ = 0, outH_ = 0;
  SDL_Rect image_{0, 0, kInitialWidth, kInitialHeight};
  bool redraw_ = false;
  bool closeRequested_ = false;
  int xFd_ = -1;
  int readyFd_ = -1;
  void* xDisplay_ = nullptr;
};

}  // namespace

std::unique_ptr<Display> MakeSdlDisplay(std::string* message) {
  auto display = std::make_unique<SdlDisplay>();
  if (!display->Open(message)) return nullptr;
  return display;
}

}  // namespace zova::platform
