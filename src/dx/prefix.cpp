// The callsign-prefix table: reading, the call-area keys, the lookup and the spread, and the
// alt-A display of every prefix.
#include "dx/prefix.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "geo/projection.h"

namespace zova::dx {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A whole number with an optional sign, blanks around it allowed.
bool WholeNumber(std::string_view s, int& out) {
  std::string t = basic::LTrim(basic::RTrim(s));
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i >= t.size() || t.size() - i > 4) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (!Digit(t[k])) return false;
  out = std::stoi(t);
  return true;
}

// Degrees padded to `width` digits, whole minutes "00", blank decimals, the hemisphere.
std::string Coordinate(int deg, int width, char positive, char negative) {
  std::string d = std::to_string(std::abs(deg));
  d.insert(0, static_cast<size_t>(std::max(0, width - static_cast<int>(d.size()))), '0');
  return d + "00.  " + (deg < 0 ? negative : positive);
}

}  // namespace

std::vector<DxState::Call> ParseDxCalls(const std::vector<std::string>& lines) {
  std::vector<DxState::Call> calls;
  for (const std::string& raw : lines) {
    const std::string line = basic::RTrim(raw.substr(0, raw.find('\r')));
    const size_t c1 = line.find(',');
    const size_t c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    const std::string prefix = basic::UCase(basic::LTrim(basic::RTrim(line.substr(0, c1))));
    if (prefix == "END") break;
    if (c2 == std::string::npos || prefix.empty() || prefix.size() > 3) continue;
    if (prefix.find_first_of(" \t") != std::string::npos) continue;
    DxState::Call call;
    call.prefix = prefix;
    if (!WholeNumber(std::string_view(line).substr(c1 + 1, c2 - c1 - 1), call.lat) ||
        !WholeNumber(std::string_view(line).substr(c2 + 1), call.lon))
      continue;
    if (std::abs(call.lat) > 90 || std::abs(call.lon) > 180) continue;
    calls.push_back(call);
    if (static_cast<int>(calls.size()) == DxState::kMaxCalls) break;
  }
  // The lookup walks the table in order and stops at the first greater prefix: a table put
  // out of order by hand still works.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const DxState::Call& a, const DxState::Call& b) { return a.prefix < b.prefix; });
  return calls;
}

std::string DxKey(std::string_view call) {
  std::string c = basic::UCase(call);
  c.resize(std::max<size_t>(c.size(), 3), ' ');
  const std::string p = c.substr(0, 2);
  const char d = Digit(c[2]) ? c[2] : c[1];
  auto between = [&](const char* lo, const char* hi) { return p > lo && p < hi; };
  if (Digit(d)) {
    if (p == "VE" || p == "VA") return std::string("*") + d;
    if (between("A9", "AH") || between("K/", "KH") || between("N/", "NH") || between("W/", "WH"))
      return std::string("#") + d;
  }
  return basic::RTrim(c.substr(0, 9));
}

PrefixFix DxLookup(const DxState::Call* calls, int count, std::string_view key) {
  PrefixFix fix;
  const std::string k = basic::UCase(key);
  int last = -1;
  for (int i = 0; i < count; ++i) {
    // The prefix against as many of the key's characters as it has.
    const std::string& p = calls[i].prefix;
    if (p > k.substr(0, std::min(p.size(), k.size()))) break;
    last = i;
  }
  // An entry stands for the keys up to the next one, but not for keys of another first
  // character: a call beginning with "0" is no Canadian call of area 9 ("*9").
  if (last < 0 || k.empty() || calls[last].prefix[0] != k[0]) return fix;
  fix.found = true;
  fix.lat = calls[last].lat;
  fix.lon = calls[last].lon;
  return fix;
}

std::string WholeDegreeText(int lat, int lon) {
  lat = std::clamp(lat, -90, 90);
  while (lon > 180) lon -= 360;
  while (lon < -180) lon += 360;
  return "/" + Coordinate(lat, 2, 'N', 'S') + "/" + Coordinate(lon, 3, 'W', 'E');
}

std::vector<std::string> ReadDxCallsFile(Station& st) {
  std::vector<std::string> lines;
  if (int e = NoteFile(st, kDxCallsFile, st.plat.dir().ReadLines(kDxCallsFile, lines))) {
    ErrorTrap(st, e);
    lines.clear();
  }
  return lines;
}

void LoadDxCalls(Station& st) {
  auto& dx = st.dx;
  const std::vector<DxState::Call> calls = ParseDxCalls(ReadDxCallsFile(st));
  dx.callCnt = static_cast<int>(calls.size());
  std::copy(calls.begin(), calls.end(), dx.calls.begin());
  dx.callsRead = true;
}

PrefixFix DxPrefixFix(Station& st, std::string_view key) {
  // A missing table is reported once; the station goes on without prefix positions.
  if (!st.dx.callsRead) LoadDxCalls(st);
  return DxLookup(st.dx.calls.data(), st.dx.callCnt, key);
}

std::string DxPrefix(Station& st, std::string_view key) {
  const PrefixFix fix = DxPrefixFix(st, key);
  if (!fix.found) return {};
  const int dLat = static_cast<int>(basic::Int(st.rnd.Rnd() * 5 - 2));
  const int dLon = static_cast<int>(basic::Int(st.rnd.Rnd() * 7 - 3));
  return WholeDegreeText(fix.lat + dLat, fix.lon + dLon);
}

void DxAll(Station& st) {
  if (!st.mode.DxMode) return;
  st.tbl.InProc = "In DXall";
  LoadDxCalls(st);
  const auto& v = st.view;
  const float ch = static_cast<float>(st.scr().CellHeight());
  const int lastRow = st.core.ScrRows - 3;  // above the status lines
  for (int i = 0; i < st.dx.callCnt; ++i) {
    const DxState::Call& c = st.dx.calls[i];
    float x = geo::LonToX(st, static_cast<float>(c.lon)), y = geo::LatToY(st, static_cast<float>(c.lat));
    if (v.TiltView) {
      if (y < 0) continue;  // beyond the tilted view's horizon
      geo::TiltXY(st, x, y);
    }
    if (!(x >= 0 && x < 640 && y >= 0)) continue;
    const int row = static_cast<int>(std::floor(y / ch)) + 1;
    const int col = static_cast<int>(std::floor(x / 8)) + 1;
    if (row < 3 || row > lastRow || col < 8 || col > 80) continue;
    PrintAt(st, row, col, basic::Left(c.prefix, 81 - col), 11, 0);
  }
  st.tbl.InProc.clear();
}

}  // namespace zova::dx
