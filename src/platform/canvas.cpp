// The canvas: pages, palette, the BASIC-style drawing statements, the figure-string
// interpreter, GET/PUT and text printing into pixels and the text layer.
#include "platform/canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"

namespace zova::platform {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Coordinates beyond this are treated as this far away; it keeps the arithmetic exact.
constexpr double kFar = 1e9;

int Wrap(long long v, int n) {
  int m = int(v % n);
  return m < 0 ? m + n : m;
}

// NaN (a 0/0 in a caller's projection) counts as far away too: it must not reach llround.
long long ClampFar(double v) {
  return std::isnan(v) ? (long long)kFar : std::llround(std::clamp(v, -kFar, kFar));
}

// Walks the line from (x1, y1) to (x2, y2), calling plot(x, y, step) for each pixel that lies
// inside width x height. The step counts from 0 at the start point whether or not earlier
// pixels were clipped, so a dash pattern keeps its phase. skipLast leaves out the end point
// (used where the next side of a box starts there). Returns the number of steps walked.
template <class Plot>
long long TraceLine(long long x1, long long y1, long long x2, long long y2, int width, int height,
                    bool skipLast, Plot&& plot) {
  long long dx = x2 - x1, dy = y2 - y1;
  long long n = std::max(std::llabs(dx), std::llabs(dy));
  long long last = skipLast ? n - 1 : n;
  if (n == 0) {
    if (!skipLast && x1 >= 0 && x1 < width && y1 >= 0 && y1 < height) plot(int(x1), int(y1), 0LL);
    return skipLast ? 0 : 1;
  }
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  long long a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  long long da = xMajor ? dx : dy, db = xMajor ? dy : dx;
  int sa = da > 0 ? 1 : -1;
  long long limit = xMajor ? width : height;
  // Only the steps whose major coordinate is on the screen can produce pixels.
  long long lo = sa > 0 ? -a1 : a1 - (limit - 1);
  long long hi = sa > 0 ? limit - 1 - a1 : a1;
  lo = std::max(lo, 0LL);
  hi = std::min(hi, last);
  if (lo > hi) return last + 1;
  // The minor coordinate is b1 + i*db/n rounded to nearest, halves away from the start:
  // off(i) = floor((2*i*|db| + n) / 2n). It is found once for the first step and then
  // stepped: each step adds 2*|db| (at most 2n) to the remainder, carrying at most one.
  const long long adb = std::llabs(db), den = 2 * n, inc = 2 * adb;
  long long off = 0, rem = n;
  if (lo > 0) {
    const __int128 first = __int128(2) * lo * adb + n;
    off = (long long)(first / den);
    rem = (long long)(first % den);
  }
  const long long bs = db < 0 ? -1 : 1;
  long long a = a1 + sa * lo;
  for (long long i = lo; i <= hi; ++i, a += sa) {
    long long b = b1 + bs * off;
    long long x = xMajor ? a : b, y = xMajor ? b : a;
    if (x >= 0 && x < width && y >= 0 && y < height) plot(int(x), int(y), i);
    rem += inc;
    if (rem >= den) {
      rem -= den;
      ++off;
    }
  }
  return last + 1;
}

// The figure language's letters and digits are plain ASCII, whatever the locale says.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

bool StyleBit(uint16_t style, long long step) { return (style >> (15 - step % 16)) & 1; }

// CIRCLE takes angles 0..2pi; larger ones are folded back, 2pi itself stays the full turn.
double FoldAngle(double a) {
  a = std::fabs(a);
  return a > kTwoPi ? std::fmod(a, kTwoPi) : a;
}

}  // namespace

Rgb EgaRgb(int egaColour) {
  int c = egaColour & 63;
  auto level = [c](int high, int low) {
    return uint8_t(((c >> high) & 1) * 0xAA + ((c >> low) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

int DefaultEgaColour(int index) {
  index &= 15;
  if (index == 6) return 20;  // brown rather than dark yellow, as the EGA BIOS sets it
  return index < 8 ? index : index + 48;
}

Canvas::Canvas(ScreenMode mode) : mode_(mode) { SetMode(mode); }
Canvas::~Canvas() = default;

uint8_t& Canvas::At(int page, int x, int y) {
  return pages_[page].pixels[size_t(y) * kWidth + size_t(x)];
}

void Canvas::SetMode(ScreenMode mode) {
  mode_ = mode;
  for (auto& p : pages_) {
    p.pixels.assign(size_t(kWidth) * Height(), 0);
    p.text.assign(size_t(kMaxRows) * kColumns, ' ');
    p.cells.assign(size_t(kMaxRows) * kColumns, 0);
    p.rowHasCells.fill(false);
    p.hasCells = false;
    p.pending.assign(size_t(kMaxRows) * kColumns, 0);
    p.pendingRows = 0;
  }
  paintSeen_.assign(size_t(kWidth) * Height(), 0);
  MapTextRows();
  ResetPalette();
  active_ = visible_ = 0;
  // As SCREEN does in BASIC: the pen goes to the middle of the screen, DRAW starts afresh.
  penX_ = kWidth / 2;
  penY_ = Height() / 2;
  drawColour_ = 15;
  drawAngle_ = 0;
  drawScale_ = 4;
  ++generation_;
}

int Canvas::Height() const { return mode_ == ScreenMode::Ega350 ? 350 : 200; }

void Canvas::SetTextRows(int rows) {
  rows = std::clamp(rows, 1, kMaxRows);
  if (rows == rows_) return;
  Flush(0);  // what was printed lands in the cells it was printed in
  Flush(1);
  rows_ = rows;
  for (auto& p : pages_) std::fill(p.text.begin(), p.text.end(), ' ');
  ForgetCells();  // the cells have another height now
  MapTextRows();
  ++generation_;
}

int Canvas::CellHeight() const { return Height() / rows_; }

void Canvas::SetFonts(std::shared_ptr<const Font> font14, std::shared_ptr<const Font> font8) {
  Flush(0);  // what was printed keeps the glyphs it was printed with
  Flush(1);
  font14_ = std::move(font14);
  font8_ = std::move(font8);
  ForgetCells();  // other glyphs
}

void Canvas::ForgetCells() {
  for (auto& p : pages_) {
    std::fill(p.cells.begin(), p.cells.end(), 0);
    p.rowHasCells.fill(false);
    p.hasCells = false;
  }
}

void Canvas::MapTextRows() {
  const int cell = CellHeight();
  for (int y = 0; y < int(textRowOf_.size()); ++y)
    textRowOf_[size_t(y)] = uint8_t(cell > 0 && y < Height() ? std::min(y / cell, kMaxRows) : kMaxRows);
}

void Canvas::Overdraw(long long x1, long long y1, long long x2, long long y2) {
  auto& p = pages_[active_];
  if (!p.hasCells) return;
  long long left = std::max(std::min(x1, x2), 0LL), right = std::min(std::max(x1, x2), (long long)kWidth - 1);
  long long top = std::max(std::min(y1, y2), 0LL), bottom = std::min(std::max(y1, y2), (long long)Height() - 1);
  if (left > right || top > bottom) return;
  const int c0 = int(left >> 3), c1 = int(right >> 3);
  const int r1 = std::min(int(textRowOf_[size_t(bottom)]), rows_ - 1);
  for (int r = textRowOf_[size_t(top)]; r <= r1; ++r) {
    if (!p.rowHasCells[size_t(r)]) continue;
    uint32_t* row = p.cells.data() + size_t(r) * kColumns;
    std::fill(row + c0, row + c1 + 1, 0u);
  }
}

void Canvas::SetPages(int active, int visible) {
  active_ = std::clamp(active, 0, 1);
  int v = std::clamp(visible, 0, 1);
  if (v != visible_) {
    visible_ = v;
    ++generation_;
  }
}

void Canvas::Cls() {
  auto& p = pages_[active_];
  std::fill(p.pixels.begin(), p.pixels.end(), 0);
  std::fill(p.text.begin(), p.text.end(), ' ');
  std::fill(p.cells.begin(), p.cells.end(), 0);
  p.rowHasCells.fill(false);
  p.hasCells = false;
  DiscardPending(p);  // cleared before it was ever seen
  Touch(active_);
}

void Canvas::SetPalette(int index, int egaColour) {
  palette_[index & 15] = uint8_t(egaColour & 63);
  ++generation_;
}

void Canvas::ResetPalette() {
  for (int i = 0; i < 16; ++i) palette_[i] = uint8_t(DefaultEgaColour(i));
  if (mode_ == ScreenMode::Mono200) palette_[1] = 63;  // two colours: black and white
  ++generation_;
}

Rgb Canvas::PaletteRgb(int index) const { return EgaRgb(palette_[Wrap(index, 16)]); }

void Canvas::PSet(int x, int y, int colour) {
  Flush(active_);
  if (x >= 0 && x < kWidth && y >= 0 && y < Height()) {
    At(active_, x, y) = Wrap(colour, Colours());
    Overdraw(x, y, x, y);
  }
  penX_ = x;
  penY_ = y;
  Touch(active_);
}

int Canvas::Point(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= Height()) return -1;
  Flush(active_);
  return pages_[active_].pixels[size_t(y) * kWidth + size_t(x)];
}

void Canvas::Line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  Flush(active_);
  const uint8_t c = Wrap(colour, Colours());
  uint8_t* px = pages_[active_].pixels.data();
  if (style == 0xFFFF) {
    TraceLine(x1, y1, x2, y2, kWidth, Height(), false,
              [px, c](int x, int y, long long) { px[size_t(y) * kWidth + size_t(x)] = c; });
  } else {
    TraceLine(x1, y1, x2, y2, kWidth, Height(), false, [px, c, style](int x, int y, long long step) {
      if (StyleBit(style, step)) px[size_t(y) * kWidth + size_t(x)] = c;
    });
  }
  Overdraw(x1, y1, x2, y2);
  penX_ = x2;
  penY_ = y2;
  Touch(active_);
}

void Canvas::Box(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (x1 == x2 || y1 == y2) {
    Line(x1, y1, x2, y2, colour, style);
    return;
  }
  Flush(active_);
  uint8_t c = Wrap(colour, Colours());
  // One pass round the outline, each corner drawn once, the dash pattern running on.
  const int corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  long long phase = 0;
  for (int s = 0; s < 4; ++s) {
    phase += TraceLine(corners[s][0], corners[s][1], corners[s + 1][0], corners[s + 1][1], kWidth,
                       Height(), true, [&](int x, int y, long long step) {
                         if (StyleBit(style, phase + step)) At(active_, x, y) = c;
                       });
  }
  Overdraw(x1, y1, x2, y2);
  penX_ = x2;
  penY_ = y2;
  Touch(active_);
}

void Canvas::FillBox(int x1, int y1, int x2, int y2, int colour) {
  Flush(active_);
  uint8_t c = Wrap(colour, Colours());
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kWidth - 1);
  int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), Height() - 1);
  uint8_t* px = pages_[active_].pixels.data();
  if (left <= right)
    for (int y = top; y <= bottom; ++y)
      std::fill(px + size_t(y) * kWidth + size_t(left), px + size_t(y) * kWidth + size_t(right) + 1, c);
  Overdraw(left, top, right, bottom);
  penX_ = x2;
  penY_ = y2;
  Touch(active_);
}

double Canvas::DefaultAspect() const { return 4.0 / 3.0 * Height() / kWidth; }

void Canvas::Circle(double x, double y, double r, int colour, double start, double end,
                    double aspect) {
  if (!(aspect > 0)) aspect = DefaultAspect();
  if (std::isnan(r)) return;
  Flush(active_);
  r = std::fabs(r);
  double rx = aspect < 1 ? r : r / aspect;
  double ry = aspect < 1 ? r * aspect : r;
  rx = std::min(rx, kFar);
  ry = std::min(ry, kFar);
  const long long cx = ClampFar(x), cy = ClampFar(y);
  const int width = kWidth, height = Height();
  const uint8_t c = Wrap(colour, Colours());

  const bool arc = start != kNoAngle || end != kNoAngle;
  const double a0 = start == kNoAngle ? 0 : FoldAngle(start);
  const double a1 = end == kNoAngle ? kTwoPi : FoldAngle(end);
  double span = a1 - a0;
  if (span < 0) span += kTwoPi;
  // A point belongs to the arc when its angle on the ellipse (counter-clockwise, screen y
  // pointing down) lies between the start and the end.
  auto onArc = [&](long long dx, long long dy) {
    if (!arc || span >= kTwoPi - 1e-12) return true;
    double t = std::atan2(-double(dy) * rx, double(dx) * ry);
    if (t < 0) t += kTwoPi;
    double d = t - a0;
    if (d < 0) d += kTwoPi;
    return d <= span + 1e-9 || d >= kTwoPi - 1e-9;
  };
  auto plot = [&](long long px, long long py) {
    if (px >= 0 && px < width && py >= 0 && py < height && onArc(px - cx, py - cy))
      At(active_, int(px), int(py)) = c;
  };
  // Sweeping the columns and then the rows leaves no gaps on either the flat or the steep
  // parts of the outline. Only the part over the screen is visited.
  const double fx = std::floor(rx), fy = std::floor(ry);
  long long xFrom = std::max<long long>(0, cx - (long long)fx);
  long long xTo = std::min<long long>(width - 1, cx + (long long)fx);
  for (long long px = xFrom; px <= xTo; ++px) {
    double u = rx > 0 ? double(px - cx) / rx : 0;
    long long off = std::llround(ry * std::sqrt(std::max(0.0, 1 - u * u)));
    plot(px, cy + off);
    plot(px, cy - off);
  }
  long long yFrom = std::max<long long>(0, cy - (long long)fy);
  long long yTo = std::min<long long>(height - 1, cy + (long long)fy);
  for (long long py = yFrom; py <= yTo; ++py) {
    double v = ry > 0 ? double(py - cy) / ry : 0;
    long long off = std::llround(rx * std::sqrt(std::max(0.0, 1 - v * v)));
    plot(cx + off, py);
    plot(cx - off, py);
  }
  // A negative angle also draws the radius to that end of the arc.
  auto spoke = [&](double a) {
    if (!std::isfinite(a)) return;  // an infinite angle has no direction
    long long ex = cx + ClampFar(rx * std::cos(a)), ey = cy - ClampFar(ry * std::sin(a));
    TraceLine(cx, cy, ex, ey, width, height, false,
              [&](int px, int py, long long) { At(active_, px, py) = c; });
  };
  if (arc && start != kNoAngle && start < 0) spoke(a0);
  if (arc && end != kNoAngle && end < 0) spoke(a1);
  const long long ox = (long long)std::ceil(rx) + 1, oy = (long long)std::ceil(ry) + 1;
  Overdraw(cx - ox, cy - oy, cx + ox, cy + oy);
  penX_ = int(cx);
  penY_ = int(cy);
  Touch(active_);
}

void Canvas::Paint(int x, int y, int fillColour, int borderColour) {
  const int height = Height();
  if (x < 0 || x >= kWidth || y < 0 || y >= height) return;
  Flush(active_);
  const uint8_t fill = Wrap(fillColour, Colours()), border = Wrap(borderColour, Colours());
  uint8_t* px = pages_[active_].pixels.data();
  // Scanline fill with an explicit stack of seeds: every pixel connected to the start
  // (left, right, up, down) that is not the border colour gets the fill colour. When the
  // fill is the border colour a filled pixel closes itself; otherwise the pixels reached
  // are marked, and the marks are taken off the filled spans afterwards.
  const bool selfClosing = fill == border;
  uint8_t* seen = paintSeen_.data();
  auto open = [&](size_t i) { return px[i] != border && (selfClosing || !seen[i]); };
  auto& seeds = paintSeeds_;
  auto& spans = paintSpans_;
  seeds.clear();
  spans.clear();
  seeds.emplace_back(x, y);
  int minX = x, maxX = x, minY = y, maxY = y;
  bool filled = false;
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    const size_t rowAt = size_t(sy) * kWidth;
    if (!open(rowAt + size_t(sx))) continue;
    int left = sx, right = sx;
    while (left > 0 && open(rowAt + size_t(left - 1))) --left;
    while (right < kWidth - 1 && open(rowAt + size_t(right + 1))) ++right;
    std::fill(px + rowAt + size_t(left), px + rowAt + size_t(right) + 1, fill);
    if (!selfClosing) {
      std::fill(seen + rowAt + size_t(left), seen + rowAt + size_t(right) + 1, uint8_t{1});
      spans.push_back({sy, left, right});
    }
    filled = true;
    minX = std::min(minX, left);
    maxX = std::max(maxX, right);
    minY = std::min(minY, sy);
    maxY = std::max(maxY, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height) continue;
      const size_t nAt = size_t(ny) * kWidth;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        bool o = open(nAt + size_t(i));
        if (o && !inRun) seeds.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
  for (const Span& sp : spans)
    std::fill(seen + size_t(sp.y) * kWidth + size_t(sp.left), seen + size_t(sp.y) * kWidth + size_t(sp.right) + 1,
              uint8_t{0});
  if (filled) Overdraw(minX, minY, maxX, maxY);
  Touch(active_);
}

void Canvas::Draw(std::string_view figure) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < figure.size() && (figure[i] == ' ' || figure[i] == '\t' || figure[i] == ';')) ++i;
  };
  // An optionally signed whole number; false (nothing consumed) when none follows.
  auto number = [&](long long* out, bool* hadSign = nullptr) {
    skipBlanks();
    size_t j = i;
    bool negative = false, sign = false;
    if (j < figure.size() && (figure[j] == '+' || figure[j] == '-')) {
      sign = true;
      negative = figure[j] == '-';
      ++j;
    }
    if (j >= figure.size() || !Digit(figure[j])) return false;
    long long v = 0;
    for (; j < figure.size() && Digit(figure[j]); ++j)
      v = std::min(v * 10 + (figure[j] - '0'), 100000000LL);
    i = j;
    *out = negative ? -v : v;
    if (hadSign) *hadSign = sign;
    return true;
  };
  bool noDraw = false, returnAfter = false;  // the B and N prefixes
  auto moveTo = [&](long long nx, long long ny) {
    int ox = penX_, oy = penY_;
    const long long far = (long long)kFar;
    int tx = int(std::clamp(nx, -far, far)), ty = int(std::clamp(ny, -far, far));
    if (noDraw) SetPen(tx, ty);
    else Line(ox, oy, tx, ty, drawColour_);
    if (returnAfter) SetPen(ox, oy);
    noDraw = returnAfter = false;
  };
  // Relative moves are scaled by S and turned by A/TA (counter-clockwise on the screen).
  auto moveBy = [&](double dx, double dy) {
    double k = drawScale_ / 4.0, a = drawAngle_ * kPi / 180;
    dx *= k;
    dy *= k;
    double rx = dx * std::cos(a) + dy * std::sin(a);
    double ry = -dx * std::sin(a) + dy * std::cos(a);
    moveTo(penX_ + ClampFar(rx), penY_ + ClampFar(ry));
  };
  while (i < figure.size()) {
    char cmd = Upper(figure[i++]);
    long long n = 0;
    switch (cmd) {
      case 'B': noDraw = true; break;
      case 'N': returnAfter = true; break;
      case 'U': case 'D': case 'L': case 'R': case 'E': case 'F': case 'G': case 'H': {
        if (!number(&n)) n = 1;
        int dx = 0, dy = 0;
        switch (cmd) {
          case 'U': dy = -1; break;
          case 'D': dy = 1; break;
          case 'L': dx = -1; break;
          case 'R': dx = 1; break;
          case 'E': dx = 1; dy = -1; break;
          case 'F': dx = 1; dy = 1; break;
          case 'G': dx = -1; dy = 1; break;
          default: dx = -1; dy = -1; break;  // H
        }
        moveBy(double(dx * n), double(dy * n));
        break;
      }
      case 'M': {
        long long mx = 0, my = 0;
        bool relative = false;
        if (!number(&mx, &relative)) break;
        skipBlanks();
        if (i < figure.size() && figure[i] == ',') ++i;
        if (!number(&my)) break;
        if (relative) moveBy(double(mx), double(my));
        else moveTo(mx, my);
        break;
      }
      case 'C':
        if (number(&n)) drawColour_ = int(n);
        break;
      case 'A':
        if (number(&n)) drawAngle_ = Wrap(n, 4) * 90.0;
        break;
      case 'T':
        skipBlanks();
        if (i < figure.size() && Upper(figure[i]) == 'A') {
          ++i;
          if (number(&n)) drawAngle_ = double(n);
        }
        break;
      case 'S':
        if (number(&n)) drawScale_ = n > 0 ? int(n) : 4;
        break;
      case 'P': {
        long long fill = 0, border = 0;
        if (!number(&fill)) break;
        skipBlanks();
        if (i < figure.size() && figure[i] == ',') ++i;
        if (!number(&border)) border = fill;
        Paint(penX_, penY_, int(fill), int(border));
        break;
      }
      default: break;  // spaces, separators and anything unknown
    }
  }
}

Image Canvas::Get(int x1, int y1, int x2, int y2) const {
  // Only the part of the rectangle that is on the screen is captured.
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kWidth - 1);
  int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), Height() - 1);
  Image img;
  if (left > right || top > bottom) return img;
  Flush(active_);
  img.width = right - left + 1;
  img.height = bottom - top + 1;
  img.pixels.reserve(size_t(img.width) * img.height);
  const auto& px = pages_[active_].pixels;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) img.pixels.push_back(px[size_t(y) * kWidth + size_t(x)]);
  return img;
}

void Canvas::PutXor(int x, int y, const Image& image) {
  const uint8_t mask = uint8_t(Colours() - 1);
  if (image.pixels.size() < size_t(image.width) * size_t(image.height)) return;
  Flush(active_);
  for (int iy = 0; iy < image.height; ++iy) {
    long long py = (long long)y + iy;
    if (py < 0 || py >= Height()) continue;
    for (int ix = 0; ix < image.width; ++ix) {
      long long px = (long long)x + ix;
      if (px < 0 || px >= kWidth) continue;
      At(active_, int(px), int(py)) ^= image.pixels[size_t(iy) * image.width + ix] & mask;
    }
  }
  Overdraw(x, y, (long long)x + image.width - 1, (long long)y + image.height - 1);
  Touch(active_);
}

namespace {

// For each font byte the eight pixels it stands for, as the bytes of a 64-bit word in memory
// order: 0xFF where the glyph has a dot (bit 7 is the leftmost pixel), 0 elsewhere.
constexpr std::array<uint64_t, 256> MakeRowMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t m = 0;
    for (int k = 0; k < 8; ++k) {
      if (!(bits & (0x80 >> k))) continue;
      const int byte = std::endian::native == std::endian::little ? k : 7 - k;
      m |= uint64_t{0xFF} << (8 * byte);
    }
    masks[size_t(bits)] = m;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kRowMasks = MakeRowMasks();

// What a printed cell holds: character, colours and a bit that tells it from a forgotten one.
constexpr uint32_t CellKey(unsigned char code, uint8_t fg, uint8_t bg) {
  return uint32_t{code} | uint32_t{fg} << 8 | uint32_t{bg} << 16 | uint32_t{1} << 24;
}

}  // namespace

void Canvas::Print(int row, int col, std::string_view text, int fg, int bg) {
  if (row < 1 || row > rows_) return;
  const uint8_t f = Wrap(fg, Colours()), b = Wrap(bg, Colours());
  auto& page = pages_[active_];
  char* textRow = page.text.data() + size_t(row - 1) * kColumns;
  const uint32_t* cellRow = page.cells.data() + size_t(row - 1) * kColumns;
  uint32_t* pendingRow = page.pending.data() + size_t(row - 1) * kColumns;
  // Columns 1..80 of the text, whatever lies before or after them.
  const long long firstCol = std::max<long long>(col, 1);
  const long long lastCol = std::min<long long>((long long)col + (long long)text.size() - 1, kColumns);
  bool changed = false, pending = false;
  for (long long c = firstCol; c <= lastCol; ++c) {
    const auto code = static_cast<unsigned char>(text[size_t(c - col)]);
    const size_t at = size_t(c - 1);
    textRow[at] = char(code);
    const uint32_t key = CellKey(code, f, b);
    const uint32_t shown = pendingRow[at] ? pendingRow[at] : cellRow[at];
    if (key == shown) continue;  // the cell will show just this
    changed = true;
    // A cell whose pixels are still what this print leaves needs no drawing.
    pendingRow[at] = key == cellRow[at] ? 0 : key;
    pending = pending || pendingRow[at] != 0;
  }
  if (pending) page.pendingRows |= uint64_t{1} << (row - 1);
  if (changed) Touch(active_);
}

void Canvas::DrawPending(int pageIndex) {
  Page& page = pages_[size_t(pageIndex)];
  const int cell = CellHeight(), height = Height();
  const Font* font = cell >= 14 ? font14_.get() : font8_.get();
  if (!font) font = font14_ ? font14_.get() : font8_.get();
  for (uint64_t rows = page.pendingRows; rows; rows &= rows - 1) {
    const int r = std::countr_zero(rows);
    const int y0 = r * cell;
    const int cellRows = std::min(cell, height - y0);
    const int glyphRows = font ? std::min(cellRows, font->Height()) : 0;
    uint32_t* pendingRow = page.pending.data() + size_t(r) * kColumns;
    uint32_t* cellRow = page.cells.data() + size_t(r) * kColumns;
    uint8_t* pixelRow = page.pixels.data() + size_t(y0) * kWidth;
    for (size_t at = 0; at < size_t(kColumns); ++at) {
      const uint32_t key = pendingRow[at];
      if (!key) continue;
      pendingRow[at] = 0;
      cellRow[at] = key;
      const auto code = static_cast<unsigned char>(key & 0xFF);
      const uint64_t fgRow = ((key >> 8) & 0xFF) * 0x0101010101010101ULL;
      const uint64_t bgRow = ((key >> 16) & 0xFF) * 0x0101010101010101ULL;
      // A glyph row is one font byte: the eight pixels are written at once.
      uint8_t* dst = pixelRow + at * 8;
      const uint8_t* glyph = glyphRows > 0 ? font->Glyph(code) : nullptr;
      for (int y = 0; y < cellRows; ++y, dst += kWidth) {
        const uint64_t m = kRowMasks[y < glyphRows ? glyph[y] : 0];
        const uint64_t v = (m & fgRow) | (~m & bgRow);
        std::memcpy(dst, &v, sizeof v);
      }
    }
    page.rowHasCells[size_t(r)] = true;
    page.hasCells = true;
  }
  page.pendingRows = 0;
}

void Canvas::DiscardPending(Page& page) {
  for (uint64_t rows = page.pendingRows; rows; rows &= rows - 1) {
    uint32_t* row = page.pending.data() + size_t(std::countr_zero(rows)) * kColumns;
    std::fill(row, row + kColumns, 0u);
  }
  page.pendingRows = 0;
}

char Canvas::TextAt(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > kColumns) return ' ';
  return pages_[active_].text[size_t(row - 1) * kColumns + size_t(col - 1)];
}

std::string Canvas::TextRow(int row) const {
  if (row < 1 || row > rows_) return std::string(kColumns, ' ');
  auto it = pages_[active_].text.begin() + (row - 1) * kColumns;
  return std::string(it, it + kColumns);
}

std::string Canvas::TextDump(int page) const {
  const auto& text = pages_[page < 0 ? active_ : std::min(page, 1)].text;
  std::string out;
  out.reserve(size_t(rows_) * (kColumns + 1));
  for (int r = 0; r < rows_; ++r) {
    out.append(text.begin() + r * kColumns, text.begin() + (r + 1) * kColumns);
    out += '\n';
  }
  return out;
}

const uint8_t* Canvas::Pixels(int page) const {
  page = std::clamp(page, 0, 1);
  Flush(page);
  return pages_[size_t(page)].pixels.data();
}

}  // namespace zova::platform
