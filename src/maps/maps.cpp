// Map list, map slots, the choice of map and the redraw sequence.
#include "maps/maps.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/timing.h"
#include "maps/plot.h"
#include "platform/stationdir.h"
#include "symbols/units.h"

namespace zova::maps {

namespace {

// Longest line kept of a text file the operator may have edited; the rest is skipped.
constexpr size_t kLineKeep = 512;

// The next line (LF or CR LF ended), at most kLineKeep characters of it.
bool GetLine(platform::LineReader& in, std::string_view& line) {
  if (!in.Next(line)) return false;
  line = line.substr(0, kLineKeep);
  return true;
}

// Comma-separated items of a line, as INPUT # takes them: blanks around an item are dropped
// and quotes protect commas. `out` keeps its storage from one line to the next.
void Fields(std::string_view line, std::vector<std::string>& out) {
  size_t n = 0;
  auto next = [&]() -> std::string& {
    if (n == out.size()) out.emplace_back();
    out[n].clear();
    return out[n++];
  };
  std::string* cur = &next();
  bool quoted = false, wasQuoted = false;
  auto finish = [&] {
    if (wasQuoted) return;
    size_t e = cur->find_last_not_of(' ');
    if (e == std::string::npos) {
      cur->clear();
    } else {
      cur->erase(e + 1);
      cur->erase(0, cur->find_first_not_of(' '));
    }
  };
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      wasQuoted = true;
      continue;
    }
    if (c == ',' && !quoted) {
      finish();
      cur = &next();
      wasQuoted = false;
      continue;
    }
    *cur += c;
  }
  finish();
  out.resize(n);
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  Fields(line, out);
  return out;
}

// A numeric item: 0 when missing or not a number, and never infinite.
float Num(const std::vector<std::string>& f, size_t i) {
  if (i >= f.size()) return 0;
  float v = static_cast<float>(basic::Val(f[i]));
  return std::isfinite(v) ? v : 0;
}

// A number stored in a 16-bit word: rounded as BASIC assigns to an integer, kept in range.
int16_t Word(double v) {
  if (!(v == v)) return 0;
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<int16_t>(basic::Cint(v));
}

bool Blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Text row of a fraction of the screen height, as LOCATE rounds it.
int FracRow(const Station& st, double f) { return static_cast<int>(basic::Cint(f * st.core.ScrRows)); }

// A colour-12 or colour-14 frame round the bottom text row.
void BottomBox(Station& st, int colour) {
  auto& scr = st.scr();
  int h = scr.CellHeight(), row = st.core.ScrRows;
  scr.Box(0, (row - 1) * h, 639, row * h - 1, colour);
}

}  // namespace

float RangePow2(float r) {
  if (!(r > 0)) return 0.125f;
  if (!std::isfinite(r)) return 8192;
  return static_cast<float>(std::pow(2.0, std::floor(std::log2(static_cast<double>(r)) + 0.000001)));
}

void ClampRange(Station& st) {
  float& r = st.view.Range;
  if (!(r == r)) r = 8192;  // a NaN from a damaged file
  if (r > 8192) r = 8192;
  const auto& m = st.map;
  float S = m.slot[m.LockSlot >= 0 ? std::min(m.LockSlot, 3) : m.CurSlot].S;
  if (r < 0.125f && S < 2400) r = 0.125f;
  if (r < 0.03125f) r = 0.03125f;
}

// ---------------------------------------------------------------------------------------
// The map list.

bool MapReadList(Station& st, MapListRead how) {
  const bool first = how != MapListRead::Reread;
  auto& m = st.map;
  if (basic::Left(st.cfg.mapList, 7) != "MAPLIST") st.cfg.mapList = "MAPLIST.USA";
  const std::string name = st.cfg.mapList;
  std::string text;
  int e = NoteFile(st, name, st.plat.dir().ReadFile(name, text));
  if (e == platform::kErrFileNotFound && first) {
    st.scr().Cls();
    PrintAt(st, 12, 20, "Can't run without " + name + " file!");
    return false;
  }
  if (e == platform::kErrFileNotFound) {
    st.scr().Cls();
    PrintAt(st, 12, 30, "FILE NOT FOUND");
    st.cfg.mapList = "MAPLIST.USA";
    return true;
  }
  if (e) {
    st.scr().Cls();
    PrintAt(st, 12, 20, "Can't find MAPS or MAPS directory");
    return !first;
  }

  // Lines 1-3: the default view, each a number followed by free text.
  platform::LineReader in(text);
  std::string_view line;
  float head[3] = {0, 0, 8192};
  bool untouched = false;
  for (int i = 0; i < 3 && GetLine(in, line); ++i) {
    auto f = Fields(line);
    head[i] = Num(f, 0);
    // "DEFAULT" well into the line: the free text says the view is the untouched default.
    if (i == 0) untouched = basic::Instr(line, "DEFAULT") > 14;
  }
  st.view.listDefaultView = untouched;
  m.listLat = head[0];
  m.listLon = head[1];
  m.listRange = RangePow2(head[2]);
  // Line 4: a number and a text, which may carry the symbols a callsign's SSID selects.
  if (GetLine(in, line)) {
    auto f = Fields(line);
    if (f.size() > 1 && basic::Left(f[1], 7) == "!ZOVA1<" && f[1].size() == 24) st.cfg.ssidSyms = f[1].substr(7);
  }
  bool begun = false;
  while (!begun && GetLine(in, line)) begun = basic::RTrim(basic::LTrim(line)) == "* BEGIN *";

  // One map a line. A comment ("*" name) is read into the next entry and overwritten.
  int count = 0, idx = 1;
  while (begun && idx <= MapTable::kListBound && GetLine(in, line)) {
    if (Blank(line)) continue;
    auto f = Fields(line);
    auto& en = m.maps[idx];
    en.name = basic::Left(f[0], 12);
    en.lat = Num(f, 1);
    en.lon = Num(f, 2);
    en.rng = Num(f, 3);
    if (basic::Left(en.name, 1) == "*" || en.name.empty()) continue;
    count = idx++;
  }
  for (int i = count + 1; i <= MapTable::kListBound; ++i) m.maps[i] = {};
  m.MapCount = count;
  m.chosen = m.altChosen = 1;
  m.keepChoice = false;
  if (count >= MapTable::kListBound - 1) {
    st.scr().Cls();
    PrintAt(st, FracRow(st, 0.48), 25, "Too many MAPS in MAPLIST.map file");
    PrintAt(st, FracRow(st, 0.56), 16, "Remove mapnames for maps you dont need from the file.");
    Delay(st, 4);
  }

  auto& v = st.view;
  if (how == MapListRead::StartNoView) {
    v.CenLat = m.listLat;
    v.CenLon = m.listLon;
    v.Range = m.listRange;
    v.viewFromListDefaults = true;
  }
  if (how == MapListRead::StartWithView) {
    v.CurLat = v.CenLat;
    v.CurLon = v.CenLon;
  } else {
    v.CurLat = m.listLat;
    v.CurLon = m.listLon;
  }
  if (how == MapListRead::Reread) {
    int row = st.core.ScrRows;
    ClearRow(st, row);
    PrintAt(st, row, 1, " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ", 14, 0);
    BottomBox(st, 14);
  }
  v.Range = RangePow2(v.Range);
  v.ViewMem[1] = {m.listLat, m.listLon, m.listRange};
  return true;
}

void MapListChange(Station& st) {
  std::string reply =
      Prompt(st, "Current MAPLIST is " + st.cfg.mapList + ".  Enter another extension");
  if (!reply.empty() && reply.size() < 4) {
    std::string ext = basic::UCase(reply);
    ext.resize(3, ' ');
    st.cfg.mapList = "MAPLIST." + ext;
  }
  MapReadList(st, MapListRead::Reread);
  StatusLine(st);
}

// ---------------------------------------------------------------------------------------
// Choosing, loading and finding maps.

int MapChoose(const Station& st, int* previous) {
  const auto& v = st.view;
  const auto& m = st.map;
  float c = std::cos(v.CenLat / 57.296f);
  int chosen = 1, before = 1;
  for (int i = 1; i <= m.MapCount; ++i) {
    const auto& e = m.maps[i];
    if (std::fabs(v.CenLon - e.lon) * 60 * c + v.Range < e.rng && std::fabs(v.CenLat - e.lat) * 60 + v.Range < e.rng) {
      before = chosen;
      chosen = i;
    }
  }
  if (previous) *previous = before;
  return chosen;
}

int ReadMapFile(std::string_view text, float yFac, MapTable::Slot& sl) {
  platform::LineReader in(text);
  std::string_view line;
  std::vector<std::string> f;  // the items of a line, their storage kept
  // Lines 1-3: origin and point scale; lines 4-7 are read and not used; line 8 the form.
  float head[3] = {0, 0, 0};
  for (int i = 0; i < 7 && GetLine(in, line); ++i) {
    if (i >= 3) continue;
    Fields(line, f);
    head[i] = Num(f, 0);
  }
  const bool compressed = GetLine(in, line) && basic::Instr(line, "Compressed") > 0;
  sl.originLat = head[0];
  sl.originLon = head[1];
  sl.S = head[2];

  int n = 0;
  bool labels = false;
  while (GetLine(in, line)) {
    int a = 0, b = 0;
    if (compressed) {
      // Three characters a record; the markers are written as numbers. A blank is a
      // character of a record here, so the line is taken as it stands.
      if (line == " 0,0") {
        a = b = 0;
      } else if (line == " 0,-1" || line == "0,-1") {
        a = 0;
        b = -1;
      } else if (line.size() >= 3) {
        int k = static_cast<unsigned char>(line[2]) - 27;
        int hi = static_cast<int>(std::floor(k / 8.0)), lo = k - 8 * hi;
        a = 16 * static_cast<unsigned char>(line[0]) + hi - 432;
        b = 8 * static_cast<unsigned char>(line[1]) + lo - 216;
      } else {
        continue;  // too short to be a record
      }
    } else {
      if (Blank(line)) continue;
      Fields(line, f);
      a = Word(basic::Val(f[0]));
      double bv = f.size() > 1 ? basic::Val(f[1]) : 0;
      b = Word(a == 0 ? bv : bv * yFac);
    }
    if (a == 0) {
      if (b == -1) {
        labels = true;
        break;
      }
      // A pen-up marker: the next line is the colour of the line string that follows.
      if (!GetLine(in, line)) break;
      b = Word(basic::Val(line));
    }
    if (n < MapTable::kMaxRecords) {
      ++n;
      sl.a[n] = static_cast<int16_t>(a);
      sl.b[n] = static_cast<int16_t>(b);
    }
  }
  int nl = 0;
  while (labels && nl < MapTable::kMaxLabels && GetLine(in, line)) {
    if (Blank(line)) continue;
    Fields(line, f);
    if (f[0].empty()) continue;
    auto& lb = sl.label[nl++];
    lb.name = basic::Left(f[0], 12);
    lb.lat = Num(f, 1);
    lb.lon = Num(f, 2);
    lb.minRange = Num(f, 3);
  }
  sl.points = n;
  sl.labels = nl;
  return n;
}

bool MapLoad(Station& st, int entry) {
  auto& m = st.map;
  int s = m.NextSlot;
  if (s > 3) {
    s = 0;
    for (int k = 1; k < 4; ++k)
      if (m.slot[k].uses < m.slot[s].uses) s = k;
    for (auto& sl : m.slot) sl.uses = 1;
  }
  const std::string name = basic::RTrim(entry >= 0 && entry <= MapTable::kListBound ? m.maps[entry].name : "");
  const int row = st.core.ScrRows;
  ClearRow(st, row);
  PrintAt(st, row, 1, "   ******   LOADING  NEW  MAP  (" + name + ")  INTO  ON-LINE  MEMORY   ******   ", 15, 0);
  BottomBox(st, 12);
  std::string text;
  int e = platform::kErrFileNotFound;
  if (!name.empty()) e = NoteFile(st, "MAPS\\" + name, st.plat.dir().ReadFile("MAPS\\" + name, text));
  if (e == platform::kErrFileNotFound) {
    Delay(st, 1);
    ClearRow(st, row);
    m.CurSlot = 0;
    return false;
  }
  if (e) {
    ClearRow(st, row);
    PrintAt(st, row, 1, "Maps or MAPS directory not found!");
    m.CurSlot = 0;
    return false;
  }
  auto& sl = m.slot[s];
  ReadMapFile(text, st.view.YFac, sl);
  sl.name = name;
  m.CurSlot = s;
  m.NextSlot = s + 1;
  m.everLoaded = true;
  ClearRow(st, row);
  return true;
}

bool MapFind(Station& st, int entry) {
  auto& m = st.map;
  if (entry < 0 || entry > MapTable::kListBound) return false;
  std::string name = basic::RTrim(m.maps[entry].name);
  for (int s = 0; s < 4; ++s) {
    if (!name.empty() && m.slot[s].name == name) {
      m.CurSlot = s;
      return true;
    }
  }
  return MapLoad(st, entry);
}

// ---------------------------------------------------------------------------------------
// The redraw sequence.

bool MapRedraw(Station& st) {
  auto& m = st.map;
  st.pages.Page = Page::Map;
  st.view.cosLat = std::cos(st.view.CenLat / 57.296f);
  if (m.LockSlot >= 0) {
    m.LockSlot = std::min(m.LockSlot, 3);
  } else {
    if (!m.keepChoice) m.chosen = MapChoose(st, &m.altChosen);
    if (m.MapCount > 0) MapFind(st, m.chosen);
  }
  m.keepChoice = false;
  if (!m.everLoaded) {
    st.scr().Cls();
    PrintAt(st, 12, 8, "Can't find MAPS!  Did you use PKUNZIP -d when you installed ZOVA???");
    m.RedrawKind = 0;
    return false;
  }
  ClampRange(st);
  PltLines(st);
  st.view.CurLat = st.view.CenLat;
  st.view.CurLon = st.view.CenLon;
  symbols::DrawAllUnits(st);
  m.RedrawKind = 0;
  return true;
}

}  // namespace zova::maps
