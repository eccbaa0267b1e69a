// Map list, map slots, projection and vector drawing.
#include "maps/maps.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"

namespace zova {

namespace {

constexpr int kMaxRecords = 3000;
constexpr int kMaxLabels = 200;
constexpr int kMapListBound = 170;

// Comma-separated fields of a line, as INPUT # splits them (quotes protect commas).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, wasQuoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      wasQuoted = true;
      continue;
    }
    if (c == ',' && !quoted) {
      out.push_back(wasQuoted ? cur : basic::RTrim(basic::LTrim(cur)));
      cur.clear();
      wasQuoted = false;
      continue;
    }
    cur += c;
  }
  out.push_back(wasQuoted ? cur : basic::RTrim(basic::LTrim(cur)));
  return out;
}

bool GetLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > 4096) line.resize(4096);  // a hand-edited file may hold anything
  return true;
}

}  // namespace

void SetViewGeometry(Station& st) {
  auto& v = st.view;
  if (st.core.Display == "CGA") {
    v.YCen = 100;
    v.YFac = 0.5714286f;
  } else {
    v.YCen = 175;
    v.YFac = 1;
  }
  v.RowPx = (st.core.ScrRows == 43 ? 8 : 14) * v.YFac;
}

float LonToX(const Station& st, float lon) {
  return (st.view.CenLon - lon) * st.view.Scale * st.view.XFac + 320;
}

float LatToY(const Station& st, float lat) {
  return (st.view.CenLat - lat) * st.view.Scale * st.view.YFac + st.view.YCen;
}

float RangePow2(float r) {
  if (!(r > 0)) return 0.125f;
  return static_cast<float>(std::pow(2.0, std::floor(std::log2(static_cast<double>(r)) + 0.000001)));
}

void ClampRange(Station& st) {
  float& r = st.view.Range;
  if (!(r == r)) r = 8192;  // a NaN from a damaged file
  if (r > 8192) r = 8192;
  float S = st.map.slot[st.map.CurSlot].S;
  if (r < 0.125f && S < 2400) r = 0.125f;
  if (r < 0.03125f) r = 0.03125f;
}

bool MapReadList(Station& st, MapListRead how) {
  bool first = how != MapListRead::Reread;
  auto& m = st.map;
  std::string name = st.cfg.mapList;
  if (basic::Left(name, 7) != "MAPLIST") name = st.cfg.mapList = "MAPLIST.USA";
  std::ifstream in;
  int e = OpenIn(st, name, in, true);
  if (e) {
    if (e == 53 && first) {
      st.scr().Cls();
      PrintAt(st, 12, 20, "Can't run without " + name + " file!");
      return false;
    }
    if (e == 53) {
      st.scr().Cls();
      PrintAt(st, 12, 30, "FILE NOT FOUND");
      st.cfg.mapList = "MAPLIST.USA";
      return true;
    }
    st.scr().Cls();
    PrintAt(st, 12, 20, "Can't find MAPS or MAPS directory");
    return !first;
  }
  std::string line;
  float vals[3] = {0, 0, 8192};
  for (int i = 0; i < 3; ++i) {
    if (!GetLine(in, line)) break;
    vals[i] = static_cast<float>(basic::Val(Fields(line)[0]));
    if (i == 0) {
      auto f = Fields(line);
      std::string text = f.size() > 1 ? f[1] : "";
      long pos = basic::Instr(line, "DEFAULT");
      st.view.listDefaultView = pos > 14;
      (void)text;
    }
  }
  m.listLat = vals[0];
  m.listLon = vals[1];
  m.listRange = RangePow2(vals[2]);
  // Line 4 may carry the table of symbols a callsign suffix selects.
  if (GetLine(in, line)) {
    auto f = Fields(line);
    if (f.size() > 1 && basic::Left(f[1], 7) == "!ZOVA1<" && f[1].size() == 24)
      st.cfg.ssidSyms = f[1].substr(7);
  }
  // Skip to the "* BEGIN *" line.
  bool begun = false;
  while (GetLine(in, line)) {
    if (basic::RTrim(basic::LTrim(line)) == "* BEGIN *") {
      begun = true;
      break;
    }
  }
  int i = 0;
  if (begun) {
    int idx = 1;
    while (idx <= kMapListBound && GetLine(in, line)) {
      auto f = Fields(line);
      auto& en = m.maps[idx];
      en.name = basic::Left(f[0], 12);
      en.lat = f.size() > 1 ? static_cast<float>(basic::Val(f[1])) : 0;
      en.lon = f.size() > 2 ? static_cast<float>(basic::Val(f[2])) : 0;
      en.rng = f.size() > 3 ? static_cast<float>(basic::Val(f[3])) : 0;
      if (basic::Left(en.name, 1) == "*") continue;  // a comment line, overwritten next
      if (en.name.empty()) continue;
      i = idx++;
    }
  }
  m.MapCount = i;
  if (i >= 169) {
    st.scr().Cls();
    PrintAt(st, static_cast<int>(0.48 * st.core.ScrRows), 25, "Too many MAPS in MAPLIST.map file");
    PrintAt(st, static_cast<int>(0.56 * st.core.ScrRows), 16,
            "Remove mapnames for maps you dont need from the file.");
    Delay(st, 4);
  }
  if (how == MapListRead::StartNoView) {
    st.view.CenLat = m.listLat;
    st.view.CenLon = m.listLon;
    st.view.Range = m.listRange;
    st.view.viewFromListDefaults = true;
  } else if (how == MapListRead::Reread) {
    ClearRow(st, st.core.ScrRows);
    PrintAt(st, st.core.ScrRows, 1,
            " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ", 14, 0);
  }
  if (how == MapListRead::StartWithView) {
    st.view.CurLat = st.view.CenLat;
    st.view.CurLon = st.view.CenLon;
  } else {
    st.view.CurLat = m.listLat;
    st.view.CurLon = m.listLon;
  }
  st.view.Range = RangePow2(st.view.Range);
  st.view.ViewMem[1] = {m.listLat, m.listLon, m.listRange};
  return true;
}

int MapChoose(const Station& st) {
  const auto& v = st.view;
  const auto& m = st.map;
  float c = std::cos(v.CenLat / 57.296f);
  int chosen = 1;
  for (int i = 1; i <= m.MapCount; ++i) {
    const auto& e = m.maps[i];
    if (std::fabs(v.CenLon - e.lon) * 60 * c + v.Range < e.rng &&
        std::fabs(v.CenLat - e.lat) * 60 + v.Range < e.rng)
      chosen = i;
  }
  return chosen;
}

namespace {

bool MapLoad(Station& st, int entry) {
  auto& m = st.map;
  int s = m.NextSlot;
  if (s > 3) {
    s = 0;
    for (int k = 1; k < 4; ++k)
      if (m.slot[k].uses < m.slot[s].uses) s = k;
    for (auto& sl : m.slot) sl.uses = 1;
  }
  std::string name = basic::RTrim(m.maps[entry].name);
  int row = st.core.ScrRows;
  ClearRow(st, row);
  PrintAt(st, row, 1, "   ******   LOADING  NEW  MAP  (" + name + ")  INTO  ON-LINE  MEMORY   ******   ", 15, 0);
  std::ifstream in;
  int e = OpenIn(st, "MAPS\\" + name, in, true);
  if (e == 53) {
    Delay(st, 1);
    ClearRow(st, row);
    m.CurSlot = 0;
    return false;
  }
  if (e) {
    PrintAt(st, row, 1, "Maps or MAPS directory not found!");
    m.CurSlot = 0;
    return false;
  }
  auto& sl = m.slot[s];
  std::string line;
  float head[3] = {0, 0, 1};
  for (int i = 0; i < 7; ++i) {
    if (!GetLine(in, line)) break;
    if (i < 3) head[i] = static_cast<float>(basic::Val(Fields(line)[0]));
  }
  bool compressed = GetLine(in, line) && basic::Instr(line, "Compressed") > 0;
  sl.originLat = head[0];
  sl.originLon = head[1];
  sl.S = head[2] != 0 ? head[2] : 1;
  int n = 0;
  bool labels = false;
  auto word = [](double v) {
    v = std::round(v);
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return static_cast<int16_t>(v);
  };
  while (!labels && GetLine(in, line)) {
    int a, b;
    std::string t = basic::RTrim(line);
    if (compressed) {
      std::string u = basic::LTrim(t);
      if (u == "0,0" || u == "0,-1") {
        a = 0;
        b = u == "0,0" ? 0 : -1;
      } else if (t.size() >= 3) {
        int k = static_cast<unsigned char>(t[2]) - 27;
        int hi = static_cast<int>(std::floor(k / 8.0)), lo = k - 8 * hi;
        a = 16 * static_cast<unsigned char>(t[0]) + hi - 432;
        b = 8 * static_cast<unsigned char>(t[1]) + lo - 216;
      } else {
        continue;
      }
    } else {
      auto f = Fields(t);
      a = word(basic::Val(f[0]));
      double bv = f.size() > 1 ? basic::Val(f[1]) : 0;
      b = a == 0 ? word(bv) : word(bv * st.view.YFac);
    }
    if (a == 0) {
      if (b == -1) {  // end of the vectors: the labels follow
        labels = true;
        break;
      }
      // A pen-up marker: the next line is the colour of the following line string.
      if (!GetLine(in, line)) break;
      b = word(basic::Val(line));
    }
    if (n < kMaxRecords) {
      ++n;
      sl.a[n] = static_cast<int16_t>(a);
      sl.b[n] = static_cast<int16_t>(b);
    }
  }
  int nl = 0;
  if (labels) {
    while (GetLine(in, line) && nl < kMaxLabels) {
      auto f = Fields(line);
      if (f[0].empty()) continue;
      auto& lb = sl.label[nl++];
      lb.name = basic::Left(f[0], 12);
      lb.lat = f.size() > 1 ? static_cast<float>(basic::Val(f[1])) : 0;
      lb.lon = f.size() > 2 ? static_cast<float>(basic::Val(f[2])) : 0;
      lb.minRange = f.size() > 3 ? static_cast<float>(basic::Val(f[3])) : 0;
    }
  }
  sl.points = n;
  sl.labels = nl;
  sl.name = name;
  sl.uses = 0;
  m.CurSlot = s;
  m.NextSlot = s + 1;
  m.everLoaded = true;
  ClearRow(st, row);
  return true;
}

// Draws the current slot's vectors and the frame of the map page.
void PltLines(Station& st) {
  auto& v = st.view;
  auto& sl = st.map.slot[st.map.CurSlot];
  auto& scr = st.scr();
  scr.Cls();
  v.CurX = v.CurY = -100;
  v.Scale = 10000 / v.Range;
  v.XFac = 1.3714286f * std::cos(v.CenLat / 57.296f);
  float ky = v.Scale / sl.S, kx = ky * v.XFac;
  float x0 = LonToX(st, sl.originLon), y0 = LatToY(st, sl.originLat);
  PrintAt(st, 1, 54, "  Drawing  " + sl.name);
  st.tbl.InProc = "in PltLines";
  if (320 / sl.S <= v.Range) {
    int colour = 15;
    uint16_t style = 0xFFFF;
    bool start = false;
    float px = 0, py = 0;
    for (int i = 1; i <= sl.points; ++i) {
      if (sl.a[i] == 0) {
        colour = sl.b[i];
        style = colour == 8 ? 255 : 0xFFFF;
        start = true;
        continue;
      }
      float x = sl.a[i] * kx + x0, y = sl.b[i] * ky + y0;
      if (start) {
        scr.PSet(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), colour);
        start = false;
      } else {
        scr.Line(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)),
                 static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), colour, style);
      }
      px = x;
      py = y;
    }
  }
  sl.uses += 1;
  // Frame: the scale bar and the track memory gauge on the last text row.
  int last = st.core.ScrRows;
  std::string rng = basic::Left(basic::NumText(v.Range), 5);
  PrintAt(st, last, 16, "|<--" + rng + " Statute Mi -->");
  PrintAt(st, last, 40, "|");
  float tf = scr.Height() / 350.0f;
  scr.Box(120, static_cast<int>(348 * tf), 320, static_cast<int>(349 * tf), 14);
  PrintAt(st, last, 54, "Track Memory is" + basic::PrintNum(static_cast<float>(st.tbl.TrackCnt / 2)) + "% full.");
  int top = (last - 1) * scr.CellHeight();
  scr.Box(416, top, 639, top + scr.CellHeight() - 1, 4);
  st.tbl.InProc.clear();
}

}  // namespace

bool MapFind(Station& st, int entry) {
  auto& m = st.map;
  std::string name = basic::RTrim(m.maps[entry].name);
  for (int s = 0; s < 4; ++s) {
    if (!m.slot[s].name.empty() && m.slot[s].name == name) {
      m.CurSlot = s;
      return true;
    }
  }
  return MapLoad(st, entry);
}

bool MapRedraw(Station& st) {
  st.tbl.Page = "MAP";
  st.view.cosLat = std::cos(st.view.CenLat / 57.296f);
  if (st.map.MapCount > 0) MapFind(st, MapChoose(st));
  if (!st.map.everLoaded) {
    st.scr().Cls();
    PrintAt(st, 12, 8, "Can't find MAPS!  Did you use PKUNZIP -d when you installed ZOVA???");
    return false;
  }
  ClampRange(st);
  PltLines(st);
  st.view.CurLat = st.view.CenLat;
  st.view.CurLon = st.view.CenLon;
  return true;
}

}  // namespace zova
