// DrawSymbol: one picture per symbol code. Figures are run from the point (x, y) unless a
// picture moves the pen first; the pen then goes on from where the previous primitive left
// it, as the graphics statements the figures were written for do (a box leaves it at its
// second corner, a circle at its centre). Fills use the unit colour as their own border.
#include "symbols/symbols.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/basic.h"
#include "core/station.h"

namespace zova::symbols {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr std::array<std::string_view, kFigureCount> kFigures = {
    "c0bm-3,-2er3fd3gl3hu2",         // 0
    "c0u3ged5rl2",                   // 1
    "c0bm-3,-2er3fgm-4,2dr5",        // 2
    "c0bm-3,-2er3fglrfdgl3h",        // 3
    "c0bm+1,-3g5r6bm-1,-2d3",        // 4
    "c0bm+2,-3l5d2r4fdgl3h",         // 5
    "c0bm+2,-2hl3gd3fr3eu1hl3",      // 6
    "c0bm-2,-2ur5g4d",               // 7
    "c0bul2her3fgl3gdfr3euh",        // 8
    "c0bm-3,1fr3eu3hl3gfr4",         // 9
    "nl4nr4nu4nd4",                  // 10 upright cross
    "c0bm-3,+2u3e2f2d3bm-4,-2c0r3",  // A
    "c0bm-3,+2u5r3fgl3r3fdgl3",      // B
    "c0bm+1,-2hl2gd3fr2e",           // C
    "c0bm-3,+1u4r3fd3gl3",           // D
    "c0bm+1,-3l4d5r4bm-1,-3l2",      // E
    "c0bm+1,-3l4d5u2r3",             // F
    "c0bm+1,-2hl2gd3fr2eul",         // G
    "c0bm+1,-3d5u3l4u2d5",           // H
    "c0bm-1,0u3rl2rd5rl2r",          // I
    "c0bm+1,-3l2r2ld5l3hu",          // J
    "ne4nf4ng4nh4",                  // 21 diagonal cross
};

// The pictures' own figures.
constexpr std::string_view kHouse = "br3d4l8u5g2e6f6h2u9d2ng1f1";
constexpr std::string_view kYagiHouse = "be3d4l8u5g2e6f6h2u7r4l7g1e2bd2bre2bd2bre2";
constexpr std::string_view kDigi = "dg3lu3h3r3e3rf3r3g3d3lh4";
constexpr std::string_view kBbsBox = "bd4l5u8r10d8l5bu4";
constexpr std::string_view kDiamond = "bd5h5e5f5g5bu5";
constexpr std::string_view kTent = "l5m+5,-10m+5,10lm-4,-9m-4,+9";
constexpr std::string_view kAir = "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6";
constexpr std::string_view kJet = "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4";
constexpr std::string_view kZBox = "bdl2u4r4d4l2";
constexpr std::string_view kHelo = "l10u2m-9,-2l2ng2ne2nh2nf2r2m+9,-2u4l10r22";
constexpr std::string_view kHull = "l6d2r13e2l8";
constexpr std::string_view kPowerBoat = "l4u4r8f3h6";
constexpr std::string_view kSail = "r3u11m-8,8r13m-4,-4";
constexpr std::string_view kIotaPalm = "r4m+3,-4u10f5m-2,-4m+5,+3m-6,-2m+5,-2m-5,+2e3m-5,+3g7";
constexpr std::string_view kIotaHut = "m+3,-6m-4,1m+5,-2h4m+6,+2d11m-2,+2lh6g7r7u7";
constexpr std::string_view kBolt = "c15l25u4g12m+10,-21f6m+12,-21m+8,4m-21,25";
constexpr std::string_view kDf = "bd4l7e7f7l7";
constexpr std::string_view kPennant = "c12bm+5,+10m-10,-22r12g7";
constexpr std::string_view kGalePennant = "c12d5r11g7";
constexpr std::string_view kAntenna = "m-3,-12m+3,-12rm+3,+12l5r5m-3,+12u24d24r3d3l6u3r3";
constexpr std::string_view kBus = "l22u6r4d3u3r4d3u3r4d3u3r4d3u3r3f3";
constexpr std::string_view kNoName = "bdl3e4f4l4";
constexpr std::string_view kMilepost = "l2u16r28d16l27";
constexpr std::string_view kFireHouse = "lu6l4d6l3u7m+9,-4m+9,4d7l3u6l4d6l";
constexpr std::string_view kSchoolWings = "l16u7r30d7l16r10u16f3dh3";
constexpr std::string_view kHospital = "l15u6r6u9r2d9r6u4r16d4l16r16d6l7u4l4d4l5";
constexpr std::string_view kVorTac = "bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3";
constexpr std::string_view kLightTower = "bl3m+2,-12u3r2d3l2r2m+2,12c10l9r12lbu14";
constexpr std::string_view kLightBeams = "c14m+7,+3bu8m-7,3bl10m-7,-3bd8m+7,-3";
constexpr std::string_view kBuoy = "l3m+2,-7m+4,+1m-2,7br11";
constexpr std::string_view kBuoyWaves = "c11g2h2g2h4g2h2g2h2g2h2bd6br4e2f2e2f2";

// The vehicle bodies (after the wheels and the body box).
constexpr std::string_view kCarCab = "m-12,-3e2r3d3u3r3f3";
constexpr std::string_view kPoliceStripes = "c9l12dr12dl12";
constexpr std::string_view kVanTop = "m-14,-2u3rd3u3r4d3u3r4d3u3r2f3";
constexpr std::string_view kRailTop = "m-14,-3u3l2r6d3r6u3r2d3";
constexpr std::string_view kJeepTop = "m-14,-3u3r5f3";
constexpr std::string_view kTruckCab = "ru4r2f2d2l4u2";
constexpr std::string_view kFireLadder = "c12bm-4,-4l13dr13dl13";
constexpr std::string_view kAmbulanceStripe = "c12bll11dr11";
constexpr std::string_view kBike = "u6l2r2d2l9h1r2fg3r5e3";

// One symbol being drawn: the point, the colours and the canvas.
class Pen {
 public:
  Pen(Station& st, int x, int y, int colour, int second)
      : st_(st), c_(st.scr()), x_(x), y_(y), colour_(colour), second_(second) {}

  platform::Canvas& canvas() { return c_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int colour() const { return colour_; }
  int second() const { return second_; }
  Station& st() { return st_; }

  // A figure from the pen as it stands, in the given colour unless the figure sets one.
  void Fig(std::string_view figure, int colour) {
    c_.SetDrawColour(colour);
    c_.Draw(figure);
  }
  void Fig(std::string_view figure) { Fig(figure, colour_); }
  // A figure from a point relative to the symbol's point.
  void FigAt(int dx, int dy, std::string_view figure, int colour) {
    c_.SetPen(x_ + dx, y_ + dy);
    Fig(figure, colour);
  }
  void FigAt(int dx, int dy, std::string_view figure) { FigAt(dx, dy, figure, colour_); }
  void Home() { c_.SetPen(x_, y_); }

  // Primitives at offsets from the point.
  void Circle(double dx, double dy, double r, int colour, double a0 = platform::Canvas::kNoAngle,
              double a1 = platform::Canvas::kNoAngle, double aspect = 0) {
    c_.Circle(x_ + dx, y_ + dy, r, colour, a0, a1, aspect);
  }
  void Circle(double dx, double dy, double r) { Circle(dx, dy, r, colour_); }
  void Arc(double dx, double dy, double r, double fromDeg, double toDeg, int colour) {
    Circle(dx, dy, r, colour, fromDeg * kPi / 180, toDeg * kPi / 180);
  }
  void Box(int dx1, int dy1, int dx2, int dy2, int colour) {
    c_.Box(x_ + dx1, y_ + dy1, x_ + dx2, y_ + dy2, colour);
  }
  void Box(int dx1, int dy1, int dx2, int dy2) { Box(dx1, dy1, dx2, dy2, colour_); }
  void Line(int dx1, int dy1, int dx2, int dy2, int colour) {
    c_.Line(x_ + dx1, y_ + dy1, x_ + dx2, y_ + dy2, colour);
  }
  void Line(int dx1, int dy1, int dx2, int dy2) { Line(dx1, dy1, dx2, dy2, colour_); }
  // PAINT with the colour as its own border; the pen is left where it was.
  void Fill(int dx, int dy, int colour) {
    int px = c_.PenX(), py = c_.PenY();
    c_.Paint(x_ + dx, y_ + dy, colour, colour);
    c_.SetPen(px, py);
  }
  // The usual fill: one pixel above the point. Round pictures fill from beside the point
  // instead, which stays inside them on the flatter circles of the 200-line screen too.
  void Fill() { Fill(0, -1, colour_); }

 private:
  Station& st_;
  platform::Canvas& c_;
  int x_, y_, colour_, second_;
};

// The cloud of the cloudy pictures: five arcs and two lines round (x + dx, y + dy), k times
// the usual size. Its flat bottom runs from dx - 9k to dx + 10k on the row dy + 4k.
void Cloud(Pen& p, int dx, int dy, int colour, double k = 1) {
  p.Arc(dx - 9 * k, dy + 1 * k, 4 * k, 90, 270, colour);   // left end
  p.Arc(dx - 5 * k, dy - 2 * k, 5 * k, 20, 180, colour);   // left bump
  p.Arc(dx + 2 * k, dy - 3 * k, 6 * k, 0, 170, colour);    // high middle bump
  p.Arc(dx + 8 * k, dy - 1 * k, 5 * k, 0, 150, colour);    // right bump
  p.Arc(dx + 10 * k, dy + 1 * k, 4 * k, 270, 90, colour);  // right end
  auto r = [](double v) { return int(std::lround(v)); };
  p.Line(r(dx - 9 * k), r(dy + 4 * k), r(dx + 10 * k), r(dy + 4 * k), colour);  // flat bottom
  p.Line(r(dx - 6 * k), r(dy + 1 * k), r(dx + 6 * k), r(dy + 1 * k), colour);   // shading
}

// A sun of circles and rays in colour 14 round (x + dx, y + dy).
void Sun(Pen& p, int dx, int dy, double r) {
  p.Circle(dx, dy, r, 14);
  p.Circle(dx, dy, r / 2, 14);
  const double aspect = p.canvas().DefaultAspect();
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4;
    double c = std::cos(a), s = std::sin(a);
    int x1 = int(std::lround(dx + c * (r + 2))), y1 = int(std::lround(dy - s * (r + 2) * aspect));
    int x2 = int(std::lround(dx + c * (r + 5))), y2 = int(std::lround(dy - s * (r + 5) * aspect));
    p.Line(x1, y1, x2, y2, 14);
  }
}

// Size of the range-sized pictures: factor degrees at the view's scale, kept between 2 and
// 16 pixels so that they neither vanish nor cover the map.
int RangeSized(const Station& st, double factor) {
  double range = st.view.Range > 0 ? st.view.Range : 8192;
  double px = factor * 10000.0 / range;
  return int(std::lround(std::clamp(px, 2.0, 16.0)));
}

void Vehicle(Pen& p, char code) {
  auto& cv = p.canvas();
  const int c = p.colour();
  p.Circle(-4, 3, 1, p.second());
  p.Circle(4, 3, 1, p.second());
  if (code != 'b') {
    cv.FillBox(p.x() - 7, p.y(), p.x() + 7, p.y() + 2, c);  // leaves the pen at (x+7, y+2)
  }
  switch (code) {
    case 'b':
      p.Fig(kBike);
      break;
    case '>':
    case 'P':
      p.Fig(kCarCab);
      if (code == 'P') p.Fig(kPoliceStripes);
      break;
    case 'v':
    case 'a':
      p.Fig(kVanTop);
      if (code == 'a') p.Fig(kAmbulanceStripe);
      break;
    case '=':
      p.Fig(kRailTop);
      break;
    case 'j':
      p.Fig(kJeepTop);
      break;
    case 'k':
    case 'f':
      p.Fig(kTruckCab);
      p.Circle(10, 3, 1, p.second());
      if (code == 'f') p.Fig(kFireLadder);
      break;
    default:
      break;
  }
}

// Area objects: the packed colour argument gives the shape (units) and colour (tens); the
// far corner is the screen point (speed, course).
void AreaObject(Station& st, float course, float speed, float x, float y, int packed, float width) {
  auto& cv = st.scr();
  const int t = ((packed % 10) + 10) % 10;
  const int c = (packed - t) / 10;
  const int fx = int(std::lround(speed)), fy = int(std::lround(course));
  const int ix = int(std::lround(x)), iy = int(std::lround(y));
  switch (t) {
    case 0:
    case 5:
      cv.Circle(x, y, std::fabs(speed - x), c);
      if (t == 5) cv.Paint(ix, iy, c, c);
      break;
    case 1:
    case 6:
      cv.Line(fx, fy, ix, iy, c);
      break;
    case 3:
    case 8: {
      const int mx = int(std::lround(2 * speed - x));
      cv.Line(fx, fy, ix, iy, c);
      cv.Line(fx, fy, mx, iy, c);
      cv.Line(mx, iy, ix, iy, c);
      if (t == 8) cv.Paint(fx, int(std::lround(y - (y - course) / 2)), c, c);
      break;
    }
    case 4:
      cv.Box(fx, fy, ix, iy, c);
      break;
    case 9:
      cv.FillBox(fx, fy, ix, iy, c);
      break;
    default:  // 2 and 7: the corridor alone
      break;
  }
  // The object's own point, in its drawing colour (set after the shape, whose fill starts
  // there).
  cv.PSet(ix, iy, c);
  if (width == 0) return;
  // The corridor: two dashed lines parallel to the object's axis, width to either side.
  // With the far corner straight above or below the point the axis is vertical.
  constexpr double S = 1.2190475;
  const double run = x - speed;
  const double a = run == 0 ? kPi / 2 : std::atan(S * (course - y) / run);
  const double dx = std::sin(a) * width * S, dy = std::cos(a) * width / S;
  auto r = [](double v) { return int(std::lround(std::clamp(v, -1e6, 1e6))); };
  cv.Line(r(speed + dx), r(course + dy), r(x + dx), r(y + dy), c, 255);
  cv.Line(r(speed - dx), r(course - dy), r(x - dx), r(y - dy), c, 255);
}

// The pictures of the codes that are neither numbered, vehicles nor area objects.
void Picture(Pen& p, char code, float course) {
  Station& st = p.st();
  auto& cv = p.canvas();
  const int c = p.colour(), c2 = p.second();
  switch (code) {
    case '-':
      p.Fig(kHouse);
      p.Fill();
      break;
    case 'y':
      p.Fig(kYagiHouse);
      p.Fill();
      break;
    case '_':
      p.Circle(0, 0, 5);
      p.Fill(-1, 0, c);
      break;
    case 'W':
      p.Circle(0, 0, 7);
      p.Circle(0, 0, 3);
      p.Fill(-1, 0, c);
      break;
    case '#':
      p.Fig(kDigi);
      p.Fill();
      break;
    case '[':
      p.Fig(kBbsBox);
      p.Fill();
      break;
    case ']':
      p.Fig(kBbsBox);
      p.Fig(kFigures[21], c2);
      break;
    case 'x':
      p.Fig(kDiamond);
      break;
    case '}':
      p.Fig(kDiamond);
      p.Fig(kFigures[10], c2);
      break;
    case '&':
      p.Fig(kDiamond);
      p.Fill();
      break;
    case ';':
      p.Fig(kTent);
      break;
    case '.':
      p.Fig(kFigures[21]);
      break;
    case '/':
      p.Circle(0, 0, 3);
      p.Fill(-1, 0, c);
      break;
    case '\'':
    case '^':
      // Only the aircraft turn with their course; the turn is taken back at once so that
      // no later figure inherits it.
      p.Fig(RotationPrefix(course) + std::string(code == '^' ? kJet : kAir));
      cv.Draw("TA0");
      break;
    case 'Z':
      p.Fig(kZBox);
      p.Fill();
      cv.Draw("TA0");
      break;
    case 'O':  // balloon: the envelope and the basket under it
      p.Circle(0, -5, 5, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 1);
      p.Box(-2, 2, 2, 4);
      p.Line(-2, 2, -3, -2);
      p.Line(2, 2, 3, -2);
      p.Fill(0, -5, c);
      break;
    case 'X':  // helicopter: the cabin, the skid, then tail and rotor
      p.Circle(5, -2, 5);
      p.Box(1, 4, 10, 2);
      p.Fig(kHelo);
      break;
    case 's':
      p.Fig(kHull);
      p.Fill(0, 1, c);  // inside the hull, which lies below the point
      p.Fig(kPowerBoat, c2);
      break;
    case 'Y':
      p.Fig(kHull);
      p.Fill(0, 1, c);
      p.Fig(kSail, c2);
      break;
    case 'o':
      p.Circle(0, 0, 5);
      break;
    case ')':
      p.Arc(0, 3, 7, 0, 180, c);
      break;
    case 'u':
      p.Arc(0, -3, 7, 180, 360, c);
      break;
    case 'i':  // IOTA: an island with a palm and a hut
      p.Circle(0, 0, 10, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.25);
      p.Fig(kIotaPalm);
      p.Fig(kIotaHut);
      p.Fill(-6, 1, c);
      break;
    case '!':  // emergency: an upright bar
      p.Box(-2, -9, 2, 3);
      break;
    case ',':
      p.Box(-6, -4, -1, 4);
      p.Box(1, -4, 6, 4);
      break;
    case '+':
      p.Box(-7, -1, 7, 1);
      p.Box(-1, -5, 1, 5);
      break;
    case '(':
    case '`':
      Cloud(p, 0, 0, c);
      break;
    case 'p':
      Sun(p, 9, -8, 4);
      Cloud(p, -2, 2, c);
      break;
    case 'T':
      // A larger cloud whose flat bottom is the start of the bolt's outline; the bolt
      // strikes down to the left through it and is filled white.
      Cloud(p, 0, -4, c, 1.3);
      p.FigAt(13, 1, kBolt);
      p.Fill(13 - 15, 1 - 10, 15);
      break;
    case 't':  // tornado: a funnel of flat rings
      p.Circle(0, -12, 10, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.25);
      p.Circle(1, -8, 8, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.25);
      p.Circle(0, -4, 6, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.3);
      p.Circle(-1, 0, 4, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.35);
      p.Circle(0, 4, 3, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.4);
      p.Circle(1, 7, 1, c);
      break;
    case ':':  // fire: logs, glowing embers and flames
      p.Box(-9, 5, 9, 7, 6);
      p.Box(-7, 3, 7, 5, 12);
      p.Circle(0, -1, 5, 6);
      p.Fill(0, -1, 6);
      p.Circle(0, -1, 2, 4);
      p.Fill(0, -1, 4);
      p.Arc(-9, -1, 7, 0, 70, 14);
      p.Arc(5, -1, 7, 110, 180, 14);
      p.Arc(-5, -4, 6, 0, 75, 14);
      p.Arc(9, -4, 6, 105, 180, 14);
      p.Arc(-2, -7, 5, 0, 80, 14);
      p.Arc(8, -7, 5, 100, 180, 14);
      break;
    case 'S':  // satellite on its orbit
      p.Circle(0, 0, 12, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 0.3);
      p.Circle(0, -3, 3, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle, 1);
      p.Line(-8, -8, -4, -4);
      p.Line(4, -2, 8, 2);
      break;
    case '\\':
      p.Fig(kDf);
      p.Fill();
      break;
    case '%':
      p.Circle(-4, 2, 3);
      p.Circle(4, 2, 3);
      p.Circle(0, -3, 3);
      break;
    case 'z':
      p.Box(-4, -3, 4, 3);
      break;
    case 'w':  // floods: a wave
      p.Arc(-5, 0, 5, 0, 180, c);
      p.Arc(5, 0, 5, 180, 360, c);
      break;
    case '$':
      Sun(p, 0, 0, 5);
      break;
    case '<':
      // A pennant on a pole; its tip is joined to the pole so that the fill stays inside.
      p.Fig(kPennant);
      cv.Line(cv.PenX(), cv.PenY(), p.x() - 2, p.y() - 5, 12);
      p.Fill(2, -10, 12);
      break;
    case 'g':
      // Two pennants: the second one hangs from the end of the first.
      p.Fig(kPennant);
      p.Fig(kGalePennant);
      p.Fill(2, -10, 12);
      p.Fill(4, 2, 12);
      break;
    case 'e':
    case '*':
      for (int dx : {-20, -8, 4, 16}) {
        p.FigAt(dx, 0, kFigures[10]);
        p.Fig(kFigures[21]);
      }
      break;
    case '{':  // fog: rows of dots
      for (int dy = -4; dy <= 4; dy += 4)
        for (int dx = -12; dx <= 12; dx += 3) cv.PSet(p.x() + dx + (dy == 0 ? 1 : 0), p.y() + dy, c);
      break;
    case 'Q':
      p.Circle(0, 0, 5 * 1.7);
      break;
    case 'r':
      p.Fig(kAntenna);
      break;
    case 'U':
    case 'R':
      p.Circle(-7, 3, 2, c2);
      p.Circle(7, 3, 2, c2);
      p.Box(-11, 2, 11, -2);  // the pen goes on from (x+11, y-2)
      p.Fig(kBus);
      if (code == 'R') {
        p.Box(-9, -11, 4, -8);  // the roof pod
        p.Box(-3, -1, 0, 1);    // the door
      }
      break;
    case 'M':
      p.Circle(0, 0, 3);
      p.Fill(-1, 0, c);
      p.Home();
      p.Fig("u5h2l");
      p.Fig("r8f1l9", 10);
      p.Fig("r10dl10", 14);
      p.Fig("r8gl6", 11);
      p.Fig("ul2br6l2d");
      break;
    case 'n':
      p.Fig(kNoName);
      break;
    case 'm': {
      // The frame of the milepost's label: it starts on the text grid so that the three
      // characters printed 16 pixels left of the point sit inside it.
      const int rowPx = std::max(1, int(std::lround(st.view.RowPx)));
      const int fx = (p.x() / 8) * 8, fy = ((p.y() + 1) / rowPx) * rowPx + 1;
      cv.SetPen(fx, fy);
      p.Fig(kMilepost);
      break;
    }
    case 'd':
      p.Fig(kFireHouse);
      break;
    case 'K':
      p.Fig(kFireHouse);
      p.Fig(kSchoolWings);
      break;
    case 'h':
      p.Fig(kHospital);
      break;
    case 'V':
      p.Fig(kVorTac);
      break;
    case 'c': {
      const int rx = RangeSized(st, 0.6), ry = RangeSized(st, 0.2);
      p.Circle(0, 0, rx, c, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle,
               double(std::max(1, ry)) / rx);
      break;
    }
    case 'q':
    case '?': {
      const int h = RangeSized(st, code == 'q' ? 0.6 : 0.55);
      p.Box(-h, -h, h, h);
      if (code == '?') p.Box(-h / 2, -h / 2, h / 2, h / 2);
      break;
    }
    case '@': {
      // Hurricane: a thick filled ring round the eye, a rim, and three arms leaving the
      // rim outward and curling counter-clockwise, the first one ending in a blob.
      p.Circle(0, 0, 6);
      p.Circle(0, 0, 5);
      p.Circle(0, 0, 2);
      p.Fill(-4, 0, c);
      const double aspect = cv.DefaultAspect();
      const double arm = 7;
      for (int k = 0; k < 3; ++k) {
        const double th = (90 + 120 * k) * kPi / 180;
        // The arm's circle touches the rim at 6 u(th), running outward there.
        const double cx = 6 * std::cos(th) + arm * std::cos(th + kPi / 2);
        const double cy = -(6 * std::sin(th) + arm * std::sin(th + kPi / 2)) * aspect;
        const double from = std::fmod(th * 180 / kPi - 90 + 360, 360);
        const double to = std::fmod(from + 100, 360);
        p.Arc(cx, cy, arm, from, to, c);
        if (k == 0) {
          const double end = to * kPi / 180;
          p.Circle(cx + arm * std::cos(end), cy - arm * std::sin(end) * aspect, 1);
        }
      }
      break;
    }
    case 'L':
      p.Fig(kLightTower);
      p.Fig(kLightBeams);
      break;
    case 'N':
      p.Fig(kBuoy);
      p.Fig(kBuoyWaves);
      break;
    default:
      break;  // no picture: the point alone
  }
}

}  // namespace

std::string_view Figure(int index) {
  if (index < 0 || index >= kFigureCount) return {};
  return kFigures[size_t(index)];
}

std::string RotationPrefix(float course) {
  double t = basic::Int(-double(course));
  if (t > 0 || t < -360) t = 0;
  return "TA" + basic::NumText(float(t));
}

void DrawSymbol(Station& st, char code, float course, float speed, float x, float y, int colour,
                float width) {
  // Built in place: the routine's name is kept for every symbol drawn.
  std::string& proc = st.tbl.InProc;
  proc.assign("DrawSymbol=");
  proc += code;
  proc += "  CSE,SPD=";
  proc += basic::Str(course);
  proc += basic::Str(speed);
  auto& cv = st.scr();
  cv.Draw("TA0S4");  // figures are drawn upright and at their own size
  const int ix = int(std::lround(std::clamp(double(x), -1e6, 1e6)));
  const int iy = int(std::lround(std::clamp(double(y), -1e6, 1e6)));

  if (code == 'l') {
    AreaObject(st, course, speed, x, y, colour, width);
  } else if ((code >= 'A' && code <= 'J') || (code >= '0' && code <= '9')) {
    // A bold black letter in a filled circle, or a bold black digit in a filled box.
    if (code >= 'A') {
      cv.Circle(ix, iy, 5, colour, platform::Canvas::kNoAngle, platform::Canvas::kNoAngle,
                0.75 / st.view.YFac);
    } else {
      cv.FillBox(ix - 4, iy - 4, ix + 5, iy + 3, colour);
    }
    cv.Paint(ix, iy - 1, colour, colour);
    const std::string_view fig = kFigures[size_t(code >= 'A' ? code - 54 : code - '0')];
    cv.SetPen(ix + 1, iy);
    cv.Draw(fig);
    cv.SetPen(ix, iy);
    cv.Draw(fig);
  } else {
    cv.PSet(ix, iy, colour);
    const int second = st.sym.tinted ? 4 : colour;
    Pen p(st, ix, iy, colour, second);
    switch (code) {
      case '=': case '>': case 'b': case 'v': case 'f': case 'j': case 'a': case 'k': case 'P':
        Vehicle(p, code);
        break;
      default:
        Picture(p, code, course);
        break;
    }
  }
  st.tbl.InProc = "Finished Draw Symbol";
}

}  // namespace zova::symbols
