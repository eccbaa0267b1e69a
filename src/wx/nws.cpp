// NWS station positions and observations.
#include "wx/nws.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "platform/stationdir.h"
#include "wx/weather.h"

namespace zova::wx {

namespace {

constexpr size_t kMostLines = 50000;  // lines of a file taken (an NWS file has a few thousand)
// Degrees in a radian: a latitude divided by this is ready for std::cos.
constexpr float kRad = 57.296f;

// An empty string fails too, so the std::stoi and std::stol calls behind this test have at least
// one digit to read.
bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Each unprintable byte becomes one blank instead of vanishing, so the columns after it keep their
// places; NwsParse counts columns on the result.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127 ? c : ' ';
  return out;
}

// Columns count from 1 and both ends are included: 8 to 11 asks for 4 characters. A short line
// gives fewer, so callers check the size.
std::string Cols(std::string_view s, size_t a, size_t b) { return basic::Mid(s, static_cast<long>(a), static_cast<long>(b - a + 1)); }

// The lines of a text file of the station directory (ended by CR LF, LF or CR); the error
// code, after the error trap, when it cannot be read.
int TextLines(Station& st, const std::string& name, std::vector<std::string>& lines) {
  if (int e = NoteFile(st, name, st.plat.dir().ReadLines(name, lines, platform::LineEnds::Any))) {
    ErrorTrap(st, e);
    return e;
  }
  // Lines past the limit are dropped without an error; the caller still gets 0.
  if (lines.size() > kMostLines) lines.resize(kMostLines);
  return 0;
}

int NwsPositionLines(Station& st, std::vector<std::string>& lines) { return TextLines(st, "SYSTEM\\NWSposns.dat", lines); }
int NwsDataLines(Station& st, const std::string& name, std::vector<std::string>& lines) {
  return TextLines(st, name, lines);
}

void BottomNote(Station& st, const std::string& text) {
  const int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, basic::Left(text, 80));
}

// A temperature of the group: digits with "-" or "M" (minus) in front.
std::optional<long> Temperature(std::string_view s) {
  bool minus = !s.empty() && (s[0] == '-' || s[0] == 'M');
  if (minus) s.remove_prefix(1);
  // Three digits at most keeps std::stol within range. "M05" gives -5; a lone sign gives none.
  if (!IsDigits(s) || s.size() > 3) return std::nullopt;
  long v = std::stol(std::string(s));
  return minus ? -v : v;
}

}  // namespace

std::optional<NwsSite> ReadNwsSite(std::string_view line) {
  NwsSite s;
  s.id = Cols(line, 1, 5);
  // Padded to five characters because NwsRecord counts on this width to bring the later fields to
  // their columns.
  s.id.resize(5, ' ');
  s.lat = Cols(line, 8, 11);
  s.lon = Cols(line, 13, 17);
  if (basic::RTrim(s.id).empty() || s.lat.size() != 4 || s.lon.size() != 5 || !IsDigits(s.lat) || !IsDigits(s.lon))
    return std::nullopt;
  for (char c : basic::RTrim(s.id))
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  const int latD = std::stoi(s.lat.substr(0, 2)), latM = std::stoi(s.lat.substr(2));
  const int lonD = std::stoi(s.lon.substr(0, 3)), lonM = std::stoi(s.lon.substr(3));
  if (latM >= 60 || lonM >= 60 || latD > 89 || lonD > 179) return std::nullopt;
  // Degrees and minutes to decimal degrees: 3830 gives 38 + 30 / 60.0 = 38.5. The divisor must be
  // floating point, or the minutes would vanish.
  s.latDeg = static_cast<float>(latD + latM / 60.0);
  s.lonDeg = static_cast<float>(lonD + lonM / 60.0);
  s.name = basic::RTrim(Printable(basic::Mid(line, 20)));
  return s;
}

NwsArea NwsAreaOf(const Station& st) {
  const auto& v = st.view;
  const float dLat = v.Range / 60;
  // A degree of longitude shrinks with the cosine of the latitude: at range 120 and CenLat 60 this
  // is 120 / (60 * 0.5) = 4 degrees, against 2 of latitude. The floor of 0.01 prevents a division
  // by zero at the poles.
  const float dLon = v.Range / (60 * std::max(std::cos(v.CenLat / kRad), 0.01f));
  return {v.CurLat + dLat, v.CurLat - dLat, v.CurLon + dLon, v.CurLon - dLon};
}

Rec80 NwsRecord(const Station& st, const NwsSite& site) {
  const auto& t = st.tbl;
  // The pieces must add up to fixed columns: identifier and blanks fill 1-10, the latitude starts
  // at 26, the longitude at 35, and the second "W" lands in column 44, where NwsParse looks for
  // the symbol.
  return Rec80(site.id + "     " + t.RecStamp.substr(0, 7) + "*" + t.Stamp + "/" + site.lat + ".  N/" + site.lon +
               ".  WW NWS in " + site.name);
}

int NwsLoad(Station& st) {
  auto& t = st.tbl;
  BottomNote(st, "Loading P-List with POSITIONS of all NWS stations in range...");
  auto& range = st.view.Range;
  // The reference makes this change the map's own range, and it stays changed even when the file
  // cannot be read.
  range = std::clamp(range, 32.0f, 256.0f);
  std::vector<std::string> lines;
  if (NwsPositionLines(st, lines) != 0) return -1;
  const NwsArea area = NwsAreaOf(st);
  int added = 0;
  bool full = false;
  for (const auto& line : lines) {
    const auto site = ReadNwsSite(line);
    if (!site || !area.Holds(site->latDeg, site->lonDeg)) continue;
    const std::string call = Call10(site->id);
    if (FindP(st, call) >= 0) continue;  // placed before: loading again adds nothing twice
    // A full list keeps the stations heard on the air rather than dropping the oldest.
    if (t.PCnt + 1 >= MaxP) {
      full = true;
      break;
    }
    const Rec80 rec = NwsRecord(st, *site);
    AddP(st, call);
    t.PList[t.PIdx] = rec;
    // The L-List entry is optional: when that list is full or has the call already, the station is
    // still placed and counted.
    if (FindL(st, call) < 0 && t.LCnt + 1 < MaxL) {
      AddL(st, call);
      t.LList[t.LIdx] = std::string(rec.cols(1, 25)) + site->name;
    }
    ++added;
  }
  if (full) BottomNote(st, "P-List is full: " + std::to_string(added) + " NWS stations were added");
  return added;
}

std::string NwsBlock(std::string_view report) {
  // 17 characters and 19 blanks make 36, the width of columns 45-80, so the old block is fully
  // overwritten.
  const std::string garbled = "NWS Wx garbled..." + std::string(19, ' ');
  std::string text(report);
  size_t at = 0;
  while (at < text.size()) {
    size_t b = text.find(' ', at);
    if (b == std::string::npos) b = text.size();
    const std::string token = text.substr(at, b - at);
    at = b + 1;
    // pressure/temperature/dew point/wind/altimeter, each of its own shape.
    std::vector<std::string> part;
    // Running to p == size keeps an empty last part after a closing slash; an empty token gives
    // one part and is skipped below.
    for (size_t p = 0, q; p <= token.size(); p = q + 1) {
      q = token.find('/', p);
      if (q == std::string::npos) q = token.size();
      part.push_back(token.substr(p, q - p));
    }
    if (part.size() < 5) continue;
    const auto temp = Temperature(part[1]), dew = Temperature(part[2]);
    // "2010G18" splits into wind "2010" and gust "G18". The gust is checked for shape but left out
    // of the block.
    const std::string wind = part[3].substr(0, std::min<size_t>(4, part[3].size()));
    const std::string gust = part[3].substr(wind.size());
    const bool gustOk = gust.empty() || (gust[0] == 'G' && IsDigits(gust.substr(1)));
    if (part[0].size() != 3 || !IsDigits(part[0]) || !temp || !dew || wind.size() != 4 || !IsDigits(wind) || !gustOk ||
        part[4].size() < 3 || !IsDigits(part[4].substr(0, 3)))
      continue;
    const std::string dir = wind.substr(0, 2) + "0";
    // A well-shaped group with impossible figures ends the search; later groups are not tried.
    // Wind 3710 gives direction 370 and so is garbled.
    if (std::stoi(dir) > 360 || *temp > 130 || *dew > 130 || *temp < -99 || *dew < -99) return garbled;
    return dir + "/0" + wind.substr(2, 2) + "/T" + Field3(*temp) + "/D" + Field3(*dew) + "/B" + part[0] + "/NWS data";
  }
  return garbled;
}

int NwsParse(Station& st) {
  auto& t = st.tbl;
  std::string name = basic::RTrim(basic::LTrim(Prompt(st, "Enter filename for NWS data if other than NWSDATA.TXT ", 40)));
  if (name.empty()) name = "NWSDATA.TXT";
  BottomNote(st, "Parsing NWS data for all stations in P-List...");
  std::vector<std::string> lines;
  if (NwsDataLines(st, name, lines) != 0) return -1;
  const int last = std::min(t.PCnt, kListSize - 1);
  // Entry 0 is the own station, so the search starts at 1. Every observation line then starts from
  // the first "W" entry found here.
  int first = 1;
  while (first <= last && t.PList[first].col(44) != 'W') ++first;
  int taken = 0;
  for (const auto& raw : lines) {
    const std::string line = Printable(raw);
    if (line.size() < 4) continue;
    const std::string id = line.substr(0, 4);
    int i = first;
    while (i <= last && !(t.PList[i].col(44) == 'W' && t.PList[i].cols(1, 4) == id)) ++i;
    if (i > last) continue;  // a station not placed
    Rec80& rec = t.PList[i];
    const std::string time = Cols(line, 8, 11);
    // Without four digits the record keeps its earlier time, though its block is still replaced.
    if (time.size() == 4 && IsDigits(time)) rec.putField(21, 24, time);
    rec.putField(45, 80, NwsBlock(basic::Mid(line, 13)));
    // No break on a match: every L-List entry with these four characters gets the report, and its
    // time is copied from the record just updated.
    for (int j = 1; j <= std::min(t.LCnt, kListSize - 1); ++j) {
      Rec120& l = t.LList[j];
      if (l.cols(1, 4) != id) continue;
      l.putField(26, 120, Cols(line, 5, 7) + basic::Mid(line, 13));
      l.putField(21, 24, rec.cols(21, 24));
    }
    // Counts lines, not stations: two observations for one station count twice, and the later one
    // stays.
    ++taken;
  }
  return taken;
}

}  // namespace zova::wx
