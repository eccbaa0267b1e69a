// The own position report and beacon in each operating mode, the change test, and the
// operator's beacon text, position and cursor-help dialogs.
#include "transmit/posit.h"

#include <algorithm>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "lists/pages.h"
#include "symbols/units.h"
#include "tnc/ports.h"
#include "transmit/send.h"

namespace zova::transmit {

using basic::Left;
using basic::Mid;
using basic::RTrim;
using basic::UCase;

namespace {

constexpr const char* kNoLatitude = "0000.00";
constexpr const char* kAmtorEnd = "\x03T\x03" "E";

std::string S(std::string_view v) { return std::string(v); }

// The own speed as the report states it: columns 49-51 after a "/" in column 48, none
// for a PHG comment or a "%" in the field.
float OwnSpeed(const Rec80& own) {
  if (own.col(45) == 'P') return 0;
  std::string field = S(own.cols(49, 51));
  if (field.find('%') != std::string::npos || own.col(48) != '/') return 0;
  return static_cast<float>(basic::Val(field));
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A GPS owns the own time stamp and position.
bool GpsOwnsPosition(const Station& st) {
  const auto& c = st.cfg;
  return c.gpsPort2 || c.gpsOnTnc || c.hsp || c.spm;
}

// The interval after a report: 8 s (or MovePer with a device) after a change, else
// twice plus two (not under XmitNow), never above MaxPer unless the report changed.
void PositInterval(Station& st, bool changed) {
  auto& tx = st.tx;
  const auto& c = st.cfg;
  if (changed) {
    tx.PosPer = 8;
    if (GpsOwnsPosition(st) || c.posDevice) tx.PosPer = tx.MovePer;
    if (c.dfUnit != 0 || c.wxStation) tx.PosPer = tx.MovePer;
  } else {
    if (!tx.XmitNow) tx.PosPer = 2 * tx.PosPer + 2;
    if (tx.PosPer > tx.MaxPer) tx.PosPer = tx.MaxPer;
  }
  // A typed DF report goes out a few times at the short interval, so that the other
  // stations of a hunt are sure to hear it.
  if (st.df.burst > 0 && --st.df.burst > 0) tx.PosPer = std::min(tx.PosPer, 8.0);
  tx.PosNext = st.Timer() + tx.PosPer;
}

void Frame(Station& st, int r1, int r2, int colour) {
  int h = st.scr().CellHeight();
  st.scr().Box(0, (r1 - 1) * h - 2, 639, r2 * h + 1, colour);
}

// Overwrites text from character at (1-based) with s without changing its length.
std::string Overwrite(std::string text, size_t at, const std::string& s) {
  for (size_t i = 0; i < s.size() && at - 1 + i < text.size(); ++i) text[at - 1 + i] = s[i];
  return text;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// DD(D)MM.mm + hemisphere at text[from..]: degrees and whole minutes digits, the minute
// decimals digits or blank (a position taken from whole minutes leaves them blank).
bool FieldOk(const std::string& t, size_t from, int degDigits, int maxDeg, const char* hemis) {
  for (int i = 0; i < degDigits + 2; ++i)
    if (!Digit(t[from + i])) return false;
  size_t p = from + degDigits + 2;
  if (t[p] != '.' && t[p] != ' ') return false;
  if (!(Digit(t[p + 1]) || t[p + 1] == ' ') || !(Digit(t[p + 2]) || t[p + 2] == ' ')) return false;
  char h = t[p + 3];
  if (h != hemis[0] && h != hemis[1]) return false;
  int deg = std::stoi(t.substr(from, degDigits));
  int min = std::stoi(t.substr(from + degDigits, 2));
  if (deg > maxDeg || min >= 60) return false;
  auto zero = [](char c) { return c == '0' || c == ' '; };
  return deg < maxDeg || (min == 0 && zero(t[p + 1]) && zero(t[p + 2]));
}

}  // namespace

std::string PositReport(const Station& st) {
  const auto& own = st.tbl.PList[0];
  if (st.mode.GridMode) return S(own.cols(18, 25)) + RTrim(own.cols(45, 80));
  return RTrim(own.from(18));
}

bool PositChanged(const std::string& report, const std::string& last) {
  return Mid(report, 8, 34) != Mid(last, 8, 34) || Mid(report, 53) != Mid(last, 53);
}

std::string AmtorPositText(const Station& st) {
  const auto& own = st.tbl.PList[0];
  std::string s = "\r";
  s += "ZOVA DE " + S(own.cols(1, 6)) + own.col(8) + "/";
  s += S(own.cols(19, 24)) + "/" + S(own.cols(26, 32));
  s += own.col(33) == 'N' ? "'" : ",";
  s += S(own.cols(35, 42));
  s += own.col(43) == 'W' ? "(" : ")";
  s += RTrim(own.cols(44, 80));
  s += kAmtorEnd;
  return s;
}

bool SendPosit(Station& st) {
  auto& tx = st.tx;
  auto& t = st.tbl;
  auto& own = t.PList[0];

  tx.WantPath = tx.UnPath;
  PathSync(st);

  // The own time stamp, unless a GPS or the grid prefix owns it. A moving station without
  // GPS and a weather station keep the stamp their own code last wrote.
  if (!GpsOwnsPosition(st) && !st.mode.GridMode) {
    char sym = own.col(44);
    if (EndsWith(own.trimmed(), "(auto)") || (sym != '_' && sym != 'W' && OwnSpeed(own) == 0)) {
      own.putField(11, 16, t.Stamp);
      own.putField(18, 25, t.PosStamp);
    } else if (st.pages.Page == Page::Map) {
      Rec80 copy = own;
      float mark = t.PMark[0];  // the drawing may change its copy; the entry keeps its own
      float hilite = 0;
      symbols::DrwUnit(st, hilite, copy, mark, st.unit.filter, 0, 0, 0);
    }
  }

  std::string report = PositReport(st);
  SendingIndication(st);
  if (own.cols(26, 32) != kNoLatitude) {
    if (st.mode.AmtorMode) {
      tnc::TncWrite(st, AmtorPositText(st));
      tx.LastSend = st.Timer();
    } else {
      SendLine(st, report);
    }
  }

  bool changed = PositChanged(report, tx.LastPosit);
  // The TNC's own beacon, used while the program is not running, carries the same position.
  if (changed) tx.TncCmd = "BT /" + RTrim(Mid(report, 2));
  tx.LastPosit = report;
  PositInterval(st, changed);
  return changed;
}

std::string BeaconText(const Station& st) { return RTrim(st.tbl.LList[0].from(18)); }

std::string SpaceBeaconText(const Station& st) { return S(st.tbl.LList[0].from(26)) + "\r"; }

std::string AmtorBeaconText(const Station& st) {
  const auto& b = st.tbl.LList[0];
  std::string s = "\r";
  s += "ZOVA DE " + S(b.cols(1, 6)) + b.col(8);
  s += "/" + S(b.cols(19, 24)) + " " + RTrim(b.from(26)) + "\r";
  s += kAmtorEnd;
  return s;
}

void SendBeacon(Station& st, int mode) {
  switch (mode) {
    case kBeaconSpace:
      SendingIndication(st);
      tnc::TncWrite(st, SpaceBeaconText(st));
      st.tx.LastSend = st.Timer();
      break;
    case kBeaconAmtor:
      SendingIndication(st);
      tnc::TncWrite(st, AmtorBeaconText(st));
      st.tx.LastSend = st.Timer();
      break;
    default:
      SendLine(st, BeaconText(st));
      break;
  }
}

void ShowBeacon(Station& st) {
  const auto& b = st.tbl.LList[0];
  int r1 = st.core.ScrRows - 2, r2 = st.core.ScrRows - 1;
  PrintAt(st, r1, 1, " Beacon Text is: " + Mid(b.str(), 18, 63), 14, 0);
  std::string rest = Mid(b.str(), 81, 46);
  rest.resize(46, ' ');
  PrintAt(st, r2, 1, rest + std::string(26, ' '), 14, 0);
  Frame(st, r1, r2, 14);
}

void BeaconTextEntry(Station& st) {
  auto& t = st.tbl;
  auto& b = t.LList[0];
  ShowBeacon(st);
  std::string reply = Prompt(st, "Enter BText (or NONE) ? ", 200);
  if (reply.empty()) return;
  std::string text = UCase(RTrim(basic::LTrim(reply))) == "NONE" ? "" : reply;

  std::string call = std::string(OwnCall(st).substr(0, 9));
  call.resize(9, ' ');
  bool gridPrefix = b.col(25) == ']';
  b.putField(1, 17, call + " " + t.RecStamp);
  if (!gridPrefix) b.putField(18, 25, t.PosStamp);
  b.putField(26, 120, text);
  if (st.mode.GridMode) t.PList[0].putField(45, 80, text);

  ShowBeacon(st);
  st.tx.BcnPer = 8;
  st.tx.BcnNext = st.Timer();
  t.LIdx = 0;
  if (st.pages.Page == Page::Latest) {
    st.rx.RxTag = " Bcn";
    lists::ReprintLatestRow(st, 0);
  }
  if (!st.mode.DxMode) AddAll(st, S(b.str()));
}

void GridPositSwitch(Station& st, bool on) {
  auto& t = st.tbl;
  if (on) {
    std::string prefix = "@" + geo::OwnLocator(st) + "]";
    t.PList[0].putField(18, 25, prefix);
    t.LList[0].putField(18, 25, prefix);
    t.PList[0].putField(45, 80, t.LList[0].from(26));
  } else {
    t.PList[0].putField(18, 25, t.PosStamp);
    t.LList[0].putField(18, 25, t.PosStamp);
  }
}

std::string ApplyLatReply(const std::string& text, const std::string& reply) {
  if (reply.empty()) return text;
  return Overwrite(Overwrite(text, 1, "0000.00"), 1, UCase(reply));
}

std::string ApplyLonReply(const std::string& text, const std::string& reply) {
  if (reply.empty()) return text;
  return Overwrite(Overwrite(text, 10, "00000.00"), 10, UCase(reply));
}

bool PositionTextOk(const std::string& text) {
  if (text.size() != 18 || (text[9] != '0' && text[9] != '1')) return false;
  return FieldOk(text, 0, 2, 90, "NS") && FieldOk(text, 9, 3, 180, "EW");
}

std::string PositionEntry(Station& st, const std::string& start) {
  // A start text of another length takes its missing characters from an empty position.
  std::string text = Left(start, 18);
  if (text.size() < 18) text += std::string("0000.00N/00000.00W").substr(text.size());
  for (;;) {
    text = ApplyLatReply(text, Prompt(st, "Latitude (" + Mid(text, 1, 8) + ")", 40));
    text = ApplyLonReply(text, Prompt(st, "Longitude (" + Mid(text, 10, 9) + ")", 40));
    if (PositionTextOk(text)) return text;
    int row = PromptRow(st);
    ClearRow(st, row);
    PrintAt(st, row, 1, "BAD FORMAT! Pse include leading zeros...", 12, 0);
    Beep(st);
    Delay(st, 2);
  }
}

void MyPositionEntry(Station& st) {
  auto& own = st.tbl.PList[0];
  // The position under the map cursor is the default: move the cursor there, press I M.
  geo::LatLonText cur = geo::FmtLatLon(st.view.CurLat, st.view.CurLon);
  std::string text = PositionEntry(st, cur.lat + "/" + cur.lon);
  own.putField(26, 33, Mid(text, 1, 8));
  own.putField(35, 43, Mid(text, 10, 9));
  geo::RecPosition p = geo::RecLatLon(own);
  st.cfg.ownLat = p.lat;
  st.cfg.ownLon = p.lon;
}

void CursorHelp(Station& st) {
  PrintAt(st, 3, 52, "Move cursor to your QTH with", 14, 0);
  PrintAt(st, 4, 52, "(shft)arrows, NumLok off and", 14, 0);
  PrintAt(st, 5, 52, "(ctrl) PgDn.  Then press I M", 14, 0);
  PrintAt(st, 6, 52, "Use F1 for HELP", 14, 0);
  if (st.map.everLoaded) {
    PrintAt(st, 7, 52, "Using " + st.cfg.mapList, 14, 0);
    PrintAt(st, 8, 52, "use F C to change", 14, 0);
  }
}

}  // namespace zova::transmit
