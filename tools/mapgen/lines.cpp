// Line segments: reading GMT's dumps, joining, the map frame, simplification and the
// vector records within the slot budget.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <map>
#include <sstream>

#include "mapgen.h"

namespace mapgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Cos(double deg) { return std::cos(deg * kPi / 180); }
}  // namespace

bool HasFeature(const MapRecipe& m, char f) { return m.features.find(f) != std::string::npos; }

int RiverLevel(const MapRecipe& m) {
  auto p = m.features.find('R');
  if (p == std::string::npos) return 0;
  if (p + 1 < m.features.size() && std::isdigit(static_cast<unsigned char>(m.features[p + 1])))
    return m.features[p + 1] - '0';
  return 1;
}

int ColourOf(const MapRecipe& m, const std::string& kind, int level) {
  if (kind == "Shore") {
    if (level == 1) return HasFeature(m, 'C') ? kCoastColour : 0;
    if (level >= 2 && level <= 4) return HasFeature(m, 'L') ? kLakeColour : 0;
    return 0;
  }
  if (kind == "Border") {
    if (level == 1) return HasFeature(m, 'B') ? kBorderColour : 0;
    if (level == 2) return HasFeature(m, 'S') ? kStateColour : 0;
    return 0;  // maritime boundaries are not drawn
  }
  if (kind == "River") {
    // Level 0 are the double-lined rivers, 1..4 the permanent ones by importance; the
    // intermittent rivers and canals (5 and up) are left out.
    int want = RiverLevel(m);
    if (want > 0 && level <= want && level <= 4) return kRiverColour;
    return 0;
  }
  return 0;
}

std::vector<Line> ParseGmtDump(std::istream& in, const MapRecipe& m) {
  std::vector<Line> out;
  std::string s;
  int colour = 0;
  Line cur;
  auto flush = [&] {
    if (cur.colour != 0 && cur.pts.size() >= 2) out.push_back(std::move(cur));
    cur = Line{};
  };
  while (std::getline(in, s)) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (s.empty()) continue;
    if (s[0] == '>') {
      flush();
      std::istringstream h(s.substr(1));
      std::string kind;
      h >> kind;
      int level = -1;
      auto p = s.find("Level");
      if (p != std::string::npos) level = std::atoi(s.c_str() + p + 5);
      colour = ColourOf(m, kind, level);
      cur.colour = colour;
      continue;
    }
    if (s[0] == '#' || colour == 0) continue;
    std::istringstream l(s);
    double lonE, lat;
    if (!(l >> lonE >> lat)) continue;
    cur.pts.push_back({lat, -lonE});
  }
  flush();
  return out;
}

std::vector<Line> JoinLines(std::vector<Line> lines) {
  // Ends are matched on a grid far finer than any map's words.
  using Key = std::pair<long long, long long>;
  auto key = [](const LatLon& p) {
    return Key{std::llround(p.lat * 1e7), std::llround(WrapLon(p.lon) * 1e7)};
  };
  std::vector<bool> used(lines.size(), false);
  // Ends of each colour: key -> line indexes with an end there.
  std::map<std::pair<int, Key>, std::vector<size_t>> ends;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].pts.size() < 2) {
      used[i] = true;
      continue;
    }
    ends[{lines[i].colour, key(lines[i].pts.front())}].push_back(i);
    ends[{lines[i].colour, key(lines[i].pts.back())}].push_back(i);
  }
  auto takeAt = [&](int colour, const LatLon& p) -> long {
    auto it = ends.find({colour, key(p)});
    if (it == ends.end()) return -1;
    for (size_t j : it->second)
      if (!used[j]) return static_cast<long>(j);
    return -1;
  };
  std::vector<Line> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    Line cur = std::move(lines[i]);
    // Grow at the back, then at the front.
    for (int side = 0; side < 2; ++side) {
      for (;;) {
        if (key(cur.pts.front()) == key(cur.pts.back()) && cur.pts.size() > 2) break;  // closed
        long j = takeAt(cur.colour, cur.pts.back());
        if (j < 0) break;
        used[j] = true;
        auto& n = lines[j].pts;
        if (key(n.front()) != key(cur.pts.back())) std::reverse(n.begin(), n.end());
        cur.pts.insert(cur.pts.end(), n.begin() + 1, n.end());
      }
      std::reverse(cur.pts.begin(), cur.pts.end());
    }
    out.push_back(std::move(cur));
  }
  return out;
}

Coverage CoverageOf(const MapRecipe& m) {
  Coverage c;
  double halfLat = 1.1 * m.range / 60;
  c.south = std::max(-90.0, m.lat - halfLat);
  c.north = std::min(90.0, m.lat + halfLat);
  // A view is 1.4 view ranges wide each side of its centre (320 columns at 1.3714 columns
  // per row), 1.05 high (175 rows): a map of range R covers 1.5 R east and west.
  double cosLat = std::max(Cos(std::min(std::fabs(m.lat), 89.0)), Cos(80));
  c.halfLon = std::min(180.0, 1.5 * m.range / (60 * cosLat));
  return c;
}

double NiceFloor(double v) {
  if (!(v > 0)) return 0;
  double p = std::pow(10.0, std::floor(std::log10(v)) - 1);
  double r = std::floor(v / p + 1e-9) * p;
  return r;
}

Frame FrameOf(const MapRecipe& m, const Coverage& c) {
  Frame f;
  auto round4 = [](double v) { return std::round(v * 10000) / 10000; };
  if (!m.compressed) {
    f.originLat = round4(m.lat);
    f.originLon = round4(WrapLon(m.lon));
    double extent = std::max({c.halfLon, c.north - f.originLat, f.originLat - c.south, 1e-6});
    // A little margin for the rounding of the origin and of the points.
    f.S = NiceFloor((kWordLimit - 200) / extent);
    return f;
  }
  double width = 2 * c.halfLon, height = c.north - c.south;
  f.S = NiceFloor(std::min((kCompAMax - kCompAMin - 8) / width, (kCompBMax - kCompBMin - 8) / height));
  // The covered area's north-west corner sits a few words inside the box's corner.
  f.originLat = c.north + (kCompBMin + 4) / f.S;
  f.originLon = WrapLon(m.lon + c.halfLon + (kCompAMin + 4) / f.S);
  return f;
}

double WrapLon(double d) {
  d = std::fmod(d + 180, 360);
  if (d < 0) d += 360;
  return d - 180;
}

void ToWords(const Frame& f, const LatLon& p, double& a, double& b) {
  a = WrapLon(f.originLon - p.lon) * f.S;
  b = (f.originLat - p.lat) * f.S;
}

namespace {
long FloorDiv(long v, long d) {
  long q = v / d;
  if ((v % d != 0) && ((v < 0) != (d < 0))) --q;
  return q;
}
}  // namespace

std::optional<std::string> EncodeCompressed(int a, int b) {
  // a = 16 c1 + hi - 432 and b = 8 c2 + lo - 216, with c3 = 8 hi + lo + 27.
  long c1 = FloorDiv(a + 432L, 16), hi = a + 432L - 16 * c1;
  long c2 = FloorDiv(b + 216L, 8), lo = b + 216L - 8 * c2;
  long c3 = 8 * hi + lo + 27;
  auto ok = [](long c) { return c >= 33 && c <= 126; };
  if (!ok(c1) || !ok(c2) || !ok(c3)) return std::nullopt;
  std::string s{static_cast<char>(c1), static_cast<char>(c2), static_cast<char>(c3)};
  if (s == "0,0") return std::nullopt;  // would read as a pen-up marker where lines are trimmed
  return s;
}

std::optional<Word> SnapCompressed(int a, int b, double aspect) {
  std::optional<Word> best;
  double bestD = 1e300;
  for (int da = -8; da <= 8; ++da)
    for (int db = -8; db <= 8; ++db) {
      double d = (da * aspect) * (da * aspect) + double(db) * db;
      if (d >= bestD) continue;
      if (EncodeCompressed(a + da, b + db)) {
        bestD = d;
        best = Word{a + da, b + db};
      }
    }
  return best;
}

std::vector<Pt> Simplify(const std::vector<Pt>& in, double eps) {
  size_t n = in.size();
  if (n <= 2) return in;
  std::vector<bool> keep(n, false);
  keep[0] = keep[n - 1] = true;
  auto segDist = [](const Pt& p, const Pt& a, const Pt& b) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
  };
  std::vector<std::pair<size_t, size_t>> stack;
  bool closed = in.front().x == in.back().x && in.front().y == in.back().y;
  if (closed) {
    // A ring is split at the point farthest from its start, and each half simplified.
    size_t far = 0;
    double fd = -1;
    for (size_t i = 1; i + 1 < n; ++i) {
      double d = std::hypot(in[i].x - in[0].x, in[i].y - in[0].y);
      if (d > fd) fd = d, far = i;
    }
    keep[far] = true;
    stack.push_back({0, far});
    stack.push_back({far, n - 1});
  } else {
    stack.push_back({0, n - 1});
  }
  while (!stack.empty()) {
    auto [i, j] = stack.back();
    stack.pop_back();
    double md = -1;
    size_t mi = i;
    for (size_t k = i + 1; k < j; ++k) {
      double d = segDist(in[k], in[i], in[j]);
      if (d > md) md = d, mi = k;
    }
    if (md > eps) {
      keep[mi] = true;
      stack.push_back({i, mi});
      stack.push_back({mi, j});
    }
  }
  std::vector<Pt> out;
  for (size_t k = 0; k < n; ++k)
    if (keep[k]) out.push_back(in[k]);
  return out;
}

double ClassWeight(int colour) {
  switch (colour) {
    case kLakeColour:
    case kStateColour: return 2;
    case kRiverColour: return 3;
    default: return 1;
  }
}

namespace {

// A line in unrounded words, x scaled by the aspect so distances are screen distances.
struct WordLine {
  int colour;
  std::vector<Pt> pts;
  double extent;  // larger side of the bounding box
};

std::vector<WordLine> ToWordLines(const std::vector<Line>& lines, const Frame& f, double aspect) {
  std::vector<WordLine> out;
  for (const auto& l : lines) {
    WordLine cur{l.colour, {}, 0};
    double prevA = 0;
    auto flush = [&] {
      if (cur.pts.size() >= 2) out.push_back(cur);
      cur.pts.clear();
    };
    for (const auto& p : l.pts) {
      double a, b;
      ToWords(f, p, a, b);
      // A jump of half the globe is the seam of a whole-world map: the line breaks there.
      if (!cur.pts.empty() && std::fabs(a - prevA) > 180 * f.S) flush();
      cur.pts.push_back({a * aspect, b});
      prevA = a;
    }
    flush();
  }
  for (auto& w : out) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (auto& p : w.pts) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    w.extent = std::max(x1 - x0, y1 - y0);
  }
  return out;
}

std::vector<Record> Records(const std::vector<WordLine>& lines, double aspect, double eps, bool compressed) {
  std::vector<Record> out;
  std::vector<Word> words;
  for (const auto& l : lines) {
    double e = eps * ClassWeight(l.colour);
    // What would shrink to a speck is left out: rings (islands, lakes) below three
    // tolerances across, open lines below two.
    bool ring = l.pts.front().x == l.pts.back().x && l.pts.front().y == l.pts.back().y;
    if (l.extent < (ring ? 3 : 2) * e) continue;
    auto simple = Simplify(l.pts, e);
    words.clear();
    for (const auto& p : simple) {
      double ar = p.x / aspect;
      Word w{static_cast<int>(std::lround(ar)), static_cast<int>(std::lround(p.y))};
      if (compressed) {
        auto s = SnapCompressed(w.a, w.b, aspect);
        if (!s) continue;  // outside the encodable box: only the covered area is kept
        w = *s;
      } else if (w.a == 0) {
        w.a = ar < 0 ? -1 : 1;  // a = 0 is the pen-up marker
      }
      w.a = std::clamp(w.a, -kWordLimit, kWordLimit);
      w.b = std::clamp(w.b, -kWordLimit, kWordLimit);
      if (!words.empty() && words.back() == w) continue;
      words.push_back(w);
    }
    if (words.size() < 2) continue;
    out.push_back({0, l.colour});
    for (const auto& w : words) out.push_back({w.a, w.b});
  }
  return out;
}

}  // namespace

std::vector<Record> BuildRecords(const std::vector<Line>& lines, const Frame& f, double aspect,
                                 double eps, bool compressed) {
  return Records(ToWordLines(lines, f, aspect), aspect, eps, compressed);
}

Fitted FitRecords(const std::vector<Line>& lines, const Frame& f, double aspect, double minEps,
                  int budget, bool compressed) {
  auto wl = ToWordLines(lines, f, aspect);
  Fitted best;
  best.eps = minEps;
  best.records = Records(wl, aspect, minEps, compressed);
  if (static_cast<int>(best.records.size()) + 1 <= budget) return best;
  // Bisection on the logarithm of the tolerance; the record count falls as it grows.
  double lo = minEps, hi = minEps;
  std::vector<Record> hiRec;
  for (;;) {
    hi *= 2;
    hiRec = Records(wl, aspect, hi, compressed);
    if (static_cast<int>(hiRec.size()) + 1 <= budget) break;
    lo = hi;
    if (hi > 1e9) break;
  }
  for (int it = 0; it < 24; ++it) {
    double mid = std::sqrt(lo * hi);
    auto r = Records(wl, aspect, mid, compressed);
    if (static_cast<int>(r.size()) + 1 <= budget) {
      hi = mid;
      hiRec = std::move(r);
    } else {
      lo = mid;
    }
  }
  best.eps = hi;
  best.records = std::move(hiRec);
  return best;
}

}  // namespace mapgen
