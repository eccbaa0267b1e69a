// The DX cluster lines: the parsers, the spot objects and the spot-listing store.
#include "dx/cluster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/gridsquare.h"
#include "dx/prefix.h"
#include "geo/geometry.h"
#include "platform/keys.h"

namespace zova::dx {

using basic::Left;
using basic::Mid;
using basic::RTrim;

namespace {

constexpr long kSpotWidth = 75;      // a spot or announcement is kept to 75 columns
constexpr const char* kNoUser = "xxxx";

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Character at 1-based column k, NUL outside the text.
char Col(std::string_view s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : '\0'; }

std::string WithoutTrailingBells(std::string s) {
  while (!s.empty() && s.back() == '\a') s.pop_back();
  return s;
}

// A spot or announcement already in the ALL BEACONS log.
bool Logged(const Station& st, const std::string& text) {
  const Tables& t = st.tbl;
  for (int i = std::min(t.AllCnt, kListSize - 1); i >= 1; --i)
    if (t.AllBcns[i].trimmed() == text) return true;
  return false;
}

// The spot's four-character locator as a grid-square report gives it: "[" + locator + "] /".
decode::GridFix SpotSquare(Station& st, const std::string& locator, const std::string& call10) {
  // The grid reception mode reads every locator as six characters; a spot's has four.
  const bool gridRx = st.mode.GridRx;
  st.mode.GridRx = false;
  decode::GridFix g = decode::parseGdSq(st, "[" + locator + "] /", 0, call10);
  st.mode.GridRx = gridRx;
  return g;
}

// A station already placed at a whole-degree position within the spread of this prefix keeps
// its place: every new spot of it would otherwise move it by a few degrees.
std::string KeptPrefixPosition(const Station& st, int entry, const PrefixFix& fix) {
  if (entry < 1) return {};
  const Rec80& rec = st.tbl.PList[entry];
  if (rec.cols(18, 25) != "*ByCall/" || rec.cols(28, 32) != "00.  " || rec.cols(38, 42) != "00.  ") return {};
  const geo::RecPosition p = geo::RecLatLon(rec);
  if (std::fabs(p.lat - fix.lat) > 2.01f || std::fabs(p.lon - fix.lon) > 3.01f) return {};
  return std::string(rec.cols(25, 43));
}

// The object for call10: its P-List entry (added when new) and its record. The own entry is
// never one: a spot of this station must not replace the position it sends.
void Place(Station& st, DxResult& r, const std::string& call10, const std::string& body) {
  if (FindP(st, call10) == 0) return;
  if (st.tbl.PIdx < 0) AddP(st, call10);
  r.entry = st.tbl.PIdx;
  r.record = call10 + st.tbl.RecStamp + body;
}

}  // namespace

DxKind LineKind(std::string_view info) {
  const std::string six = Left(info, 6);
  if (six == "DX de ") return DxKind::Spot;
  if (six == "To ALL" || six == "To LOC" || six == "WX de " || six == "WWV de") return DxKind::Announcement;
  if (six == "User  ") return DxKind::User;
  if (six == "Locati") return DxKind::Location;
  return DxKind::Other;
}

bool ParseTalk(std::string_view info, Talk& talk) {
  // " de " after an addressee of 4 to 9 characters.
  long at = 0;
  for (long s = 5; s <= 10 && !at; ++s)
    if (Mid(info, s, 4) == " de ") at = s;
  if (!at) return false;
  const std::string addressee = Left(info, at - 1);
  std::string sender = Mid(info, at + 4, 10);
  sender = sender.substr(0, sender.find_first_of(" :"));
  if (!PlausibleCall(addressee) || !PlausibleCall(sender)) return false;
  // The 12 columns after the sender's callsign are room for the time ("2136Z", "<2136Z> ").
  const long senderEnd = at + 3 + static_cast<long>(sender.size());
  const long colon = basic::Instr(info, ": ", senderEnd + 1);
  if (colon == 0 || colon > senderEnd + 12) return false;
  talk.addressee = addressee;
  talk.sender = sender;
  talk.text = WithoutTrailingBells(Mid(info, colon + 2));
  return true;
}

Spot ParseSpot(std::string_view info) {
  Spot s;
  s.text = RTrim(WithoutTrailingBells(RTrim(Left(info, kSpotWidth))));
  s.call = Mid(s.text, 27, 10);
  s.call = s.call.substr(0, s.call.find(' '));
  // The MHz of the frequency stand in columns 17-19 when it ends near column 24.
  const char a = Col(s.text, 17), b = Col(s.text, 18), c = Col(s.text, 19);
  const bool lead = (a == ' ' && (b == ' ' || Digit(b))) || (Digit(a) && Digit(b));
  if (Digit(c) && lead) {
    s.mhzKnown = true;
    s.mhz = static_cast<int>(basic::Val(Mid(s.text, 17, 3)));
  }
  if (basic::Instr(s.text, " ", 40) == 44) s.locator = Mid(s.text, 40, 4);
  s.iota = Mid(s.text, 40, 4) == "IOTA";
  return s;
}

bool PassesBand(const Spot& spot, int filter) {
  if (filter != 1 && filter != 2) return true;
  if (!spot.mhzKnown) return false;
  return filter == 1 ? spot.mhz < 30 : spot.mhz > 26;
}

bool PlausibleCall(std::string_view call) {
  if (call.size() < 3 || call.size() > 10) return false;
  bool letter = false, digit = false;
  for (char ch : call) {
    if (Digit(ch)) digit = true;
    else if (Letter(ch)) letter = true;
    else if (ch != '/' && ch != '-') return false;
  }
  return letter && digit;
}

std::string SpotMorse(const std::string& text, bool withFrequency) {
  std::string m = Mid(text, 27, 6);
  if (!withFrequency) return m;
  if (Col(text, 23) == '.') m += " AT" + Mid(text, 17, 6);
  else if (Col(text, 22) == '.') m += " AT" + Mid(text, 17, 5);
  else if (Col(text, 20) == '.') m += " AT" + Mid(text, 17, 3) + "R" + Mid(text, 21, 3);
  return m;
}

std::string UserOf(std::string_view info) {
  std::string u = Mid(info, 16);
  u = u.substr(0, u.find(' '));
  return PlausibleCall(u) ? u : kNoUser;
}

Location ParseLocation(std::string_view info) {
  Location loc;
  // After the word "Locati..": runs of digits and runs of letters, whatever stands between.
  size_t start = 0;
  while (start < info.size() && Letter(info[start])) ++start;
  const std::string rest(info.substr(start));
  std::vector<std::string> tokens;
  for (size_t i = 0; i < rest.size() && tokens.size() < 6;) {
    auto run = [&](const std::function<bool(char)>& in) {
      size_t j = i;
      while (j < rest.size() && in(rest[j])) ++j;
      tokens.push_back(rest.substr(i, j - i));
      i = j;
    };
    if (Digit(rest[i])) run(Digit);
    else if (Letter(rest[i])) run(Letter);
    else ++i;
  }
  if (tokens.size() < 6) return loc;
  auto number = [](const std::string& t, int most, int& v) {
    if (t.empty() || t.size() > 3 || !std::all_of(t.begin(), t.end(), Digit)) return false;
    v = std::stoi(t);
    return v <= most;
  };
  int latD, latM, lonD, lonM;
  const std::string ns = basic::UCase(tokens[2]), ew = basic::UCase(tokens[5]);
  if (!number(tokens[0], 90, latD) || !number(tokens[1], 59, latM) || !number(tokens[3], 180, lonD) ||
      !number(tokens[4], 59, lonM) || (ns != "N" && ns != "S") || (ew != "E" && ew != "W"))
    return loc;
  if ((latD == 90 && latM > 0) || (lonD == 180 && lonM > 0)) return loc;
  auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  loc.lat = two(latD) + two(latM) + ".  " + ns;
  loc.lon = (lonD < 100 ? "0" : "") + two(lonD) + two(lonM) + ".  " + ew;
  loc.valid = true;
  return loc;
}

bool IsListingLine(std::string_view line) {
  return Col(line, 37) == '-' && Mid(line, 23, 2) == "  " && Mid(line, 46, 2) == "Z ";
}

DxResult DxLine(Station& st, std::string_view source10, std::string_view info) {
  DxResult r;
  if (Mid(info, 46, 2) == "Z ") DxShow(st, info);
  if (ParseTalk(info, r.talkLine)) {
    r.talk = true;
    return r;
  }
  auto& dx = st.dx;
  const DxKind kind = LineKind(info);
  if (kind == DxKind::User) {
    dx.user = UserOf(info);
    return r;
  }
  if (kind == DxKind::Location) {
    if (dx.user != kNoUser) {
      const Location loc = ParseLocation(info);
      if (loc.valid) Place(st, r, Call10(dx.user), "*DXbase/" + loc.lat + "/" + loc.lon + "? From Cluster Database");
      dx.user = kNoUser;
    }
    return r;
  }
  if (kind == DxKind::Other) return r;

  // Spots and announcements: the node is a station of the LATEST list.
  if (FindL(st, source10) < 0) {
    st.rx.RxTag = "DX";
    AddL(st, source10);
  }
  const Spot spot = ParseSpot(info);
  if (Logged(st, spot.text)) return r;
  r.logLine = spot.text;
  if (kind == DxKind::Announcement) return r;
  if (!PassesBand(spot, st.cfg.dxBand) || !PlausibleCall(spot.call)) return r;
  if (st.mode.morseOn) r.morse = SpotMorse(spot.text, st.cfg.morseFreq);

  const std::string call10 = Call10(spot.call);
  char symbol = spot.iota ? 'i' : 'c';
  std::string pos;
  if (!spot.locator.empty()) {
    const decode::GridFix g = SpotSquare(st, spot.locator, call10);
    if (g.valid) {
      pos = g.pos;
      symbol = g.symCmt[0];
    }
  }
  if (pos.empty()) {
    // A station no prefix covers gets no object; its spot is still logged.
    const PrefixFix fix = DxPrefixFix(st, DxKey(spot.call));
    if (!fix.found) return r;
    pos = KeptPrefixPosition(st, FindP(st, call10), fix);
    if (pos.empty()) pos = DxPrefix(st, DxKey(spot.call));
  }
  Place(st, r, call10, "*ByCall" + pos + symbol + Mid(spot.text, 40, 36));
  return r;
}

bool DxShow(Station& st, std::string_view line) {
  if (!st.mode.DxMode || !IsListingLine(line)) return false;
  auto& dx = st.dx;
  auto& rows = st.tbl.LPath;
  const Rec80 row(" " + Left(line, 79));
  for (int i = 1; i <= dx.listCnt; ++i)
    if (rows[i] == row) return true;
  // The store has the L-List's places 1..78; when full the oldest row goes.
  if (dx.listCnt >= MaxL - 1) {
    dx.listCnt = MaxL - 1;
    for (int i = 1; i < dx.listCnt; ++i) rows[i] = rows[i + 1];
  } else {
    ++dx.listCnt;
  }
  rows[dx.listCnt] = row;
  dx.listNewAt = st.Timer();
  return true;
}

bool DxSort(Station& st) {
  auto& dx = st.dx;
  if (dx.listNewAt < 0) return false;
  auto& rows = st.tbl.LPath;
  const int n = std::min(dx.listCnt, MaxL - 1);
  std::sort(rows.begin() + 1, rows.begin() + 1 + n, [](const Rec80& a, const Rec80& b) { return a.str() > b.str(); });
  dx.listNewAt = -1;
  return true;
}

void DxFilterMenu(Station& st) {
  const std::string k = Menu(st, "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs");
  if (k.size() == 1 && k[0] == keys::kEsc) return;
  st.cfg.dxBand = k == "H" ? 1 : k == "V" ? 2 : 0;
}

}  // namespace zova::dx
