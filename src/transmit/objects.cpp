// Own objects: sending, the commands that make and edit them, kill, and the query.
#include "transmit/objects.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "lists/maintenance.h"
#include "maps/view.h"
#include "symbols/menus.h"
#include "symbols/units.h"
#include "transmit/posit.h"
#include "transmit/send.h"

namespace zova::transmit {

using basic::Mid;
using basic::RTrim;
using basic::UCase;

namespace {

// Own objects are P-List entries told apart by column 18: "+" is live, "_" is killed but still
// transmitted, and "*" is plain and not sent. A new one gets its entry through AddP, which leaves
// the index in PIdx, and its data through PositUpdate. SendObjects walks the list and SendObject
// decides from PNextTx whether an entry is due, stretching its period after each timed
// transmission. KillObject changes only the mark and the timing, so the kill goes out by the same
// route.
bool OwnKind(char k) { return k == '+' || k == '_'; }

// A number as three digits with leading zeros (0..999).
std::string ThreeDigits(double v) {
  // Sign and fraction are dropped and only the last three digits kept: -7.9 gives "007", 1234
  // gives "234".
  long n = static_cast<long>(basic::Int(std::fabs(v)));
  if (n > 999) n %= 1000;
  std::string s = std::to_string(n);
  return std::string(3 - s.size(), '0') + s;
}

std::string TwoDigits(int n) {
  std::string s = std::to_string(std::clamp(n, 0, 99));
  return s.size() < 2 ? "0" + s : s;
}

// The record on view while the editor asks its questions: one row above the prompt line.
void ShowRecord(Station& st, const Rec80& rec) {
  int row = PromptRow(st) - 1;
  ClearRow(st, row);
  PrintAt(st, row, 1, rec.str().substr(0, 79), 14, 0);
}

// The area object's fields from the map centre and the cursor (the centre on the object, the
// cursor on its corner).
void AreaEntry(Station& st, Rec80& w) {
  auto& v = st.view;
  auto extent = [&](float diff) {
    // The square root squeezes the range into two digits: a difference of 0.5 degrees gives the
    // root of 751, stored as 27, and the limit is passed at about 6.7 degrees.
    int e = static_cast<int>(basic::Int(std::sqrt(std::fabs(diff) * 1500 + 1)));
    if (e > 99) {
      e = 99;
      PrintAt(st, PromptRow(st) - 2, 1, "WARNING:  Size truncated to 400 miles. ", 12, 0);
    }
    return e;
  };
  int lonExt = extent(v.CenLon - v.CurLon);
  int latExt = extent(v.CenLat - v.CurLat);
  std::string k = Menu(st, "Type of AREA:  Box, Circle, Line, or Triangle");
  // An unknown key leaves the type at 0, a circle.
  int type = k == "B" ? 4 : k == "L" ? 1 : k == "T" ? 3 : 0;
  if (type != 1) {
    // Adding 5 marks a filled shape: box 4 becomes 9, circle 0 becomes 5, triangle 3 becomes 8.
    if (Menu(st, "Fill it with color? (Y/N) (N)") == "Y") type += 5;
  } else if (v.CenLon < v.CurLon) {
    type = 6;  // a line drawn towards the west: the map centre lies east of the cursor
  }
  std::string reply = Prompt(st, "Select color.  (0 to 8 are dim, 9 to 15 are bright)");
  // Anything but a colour number 0..15 keeps the default.
  int colour = 5;
  std::string r = RTrim(basic::LTrim(reply));
  if (!r.empty() && std::all_of(r.begin(), r.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    double c = basic::Val(r);
    if (c <= 15) colour = static_cast<int>(c);
  }
  std::string col = colour < 10 ? "/" + std::to_string(colour) : std::to_string(colour);
  // The result is seven characters, columns 45-51. An unfilled box with extents 27 and 9 in colour
  // 5 reads "427/509".
  w.put(45, std::to_string(type) + TwoDigits(latExt) + col + TwoDigits(lonExt));
}

// "Move #" with the own move count, for game mode; every own uplink turns into a plain object.
void GameMove(Station& st, Rec80& w) {
  auto& tx = st.tx;
  ++tx.gameMoves;
  w.put(45, "Move #" + basic::NumText(static_cast<float>(tx.gameMoves)));
  auto& t = st.tbl;
  // SendObject ignores "*", so earlier moves are no longer transmitted.
  for (int i = 1; i <= t.PCnt; ++i)
    if (t.PList[i].col(18) == '+') t.PList[i].setCol(18, '*');
  PrintAt(st, PromptRow(st) - 2, 1,
          "My Move #" + basic::Str(static_cast<float>(tx.gameMoves)) + "   His #" +
              basic::Str(static_cast<float>(tx.gameHisMoves)),
          14, 0);
}

void OwnPositionObject(Station& st, char kind) {
  auto& t = st.tbl;
  auto& tx = st.tx;
  ++tx.uplinkSerial;
  AddP(st, OwnObjectName(st, tx.uplinkSerial));
  // The new entry supplies name and receive stamp, the own station everything from column 19 on;
  // only the kind between them differs for UpMy and SaveMy.
  Rec80 rec(std::string(t.PList[t.PIdx].cols(1, 17)) + kind + std::string(t.PList[0].from(19)));
  // Stored the way a received position is applied, so that it is drawn and listed.
  lists::PositUpdate(st, t.PIdx, rec);
}

}  // namespace

std::string ObjectPacket(const Station& st, char kind, int i) {
  // Columns 10-18 stay out of the packet. A live object is announced with "*" although the list
  // marks it "+".
  const Rec80& r = st.tbl.PList[i];
  return std::string(r.cols(1, 9)) + (kind == '_' ? "_" : "*") + std::string(Rec80(r.from(19)).trimmed());
}

void SendObjects(Station& st) {
  auto& tx = st.tx;
  // Ten minutes is the fallback; SendObject pulls ObjNext forward for an entry due sooner.
  tx.ObjNext = st.Timer() + 600;
  tx.objectsSeen = false;
  int last = std::min(st.tbl.PCnt, static_cast<int>(st.tbl.PNextTx.size()) - 1);
  for (int i = 1; i <= last; ++i) SendObject(st, st.tbl.PList[i].col(18), i);
}

void SendObject(Station& st, char kind, int i) {
  auto& tx = st.tx;
  auto& t = st.tbl;
  if (!OwnKind(kind) || !st.mode.uplinks) return;
  if (i < 1 || i >= static_cast<int>(t.PNextTx.size())) return;
  double now = st.Timer();
  tx.objectsSeen = true;
  double ahead = t.PNextTx[i] - now;
  if (ahead > 0 && ahead < tx.ObjNext - now) tx.ObjNext = t.PNextTx[i];
  tx.WantPath = tx.UnPath;
  PathSync(st);
  now = st.Timer();
  // XmitNow sends at once, whatever the schedule and XmitOn say, and then leaves the entry's
  // timing as it was.
  if (!((now > t.PNextTx[i] && tx.XmitOn) || tx.XmitNow)) return;
  if (st.pages.Page == Page::Map) {
    // Drawing receives the mark by reference and may change it, so it is put back.
    float mark = t.PMark[i];
    symbols::DrawUnit(st, i);
    t.PMark[i] = mark;
  }
  SendingIndication(st);
  Delay(st, 0.4 * tx.ObjPause);
  SendLine(st, ObjectPacket(st, kind, i));
  if (!tx.XmitNow) {
    now = st.Timer();
    // From a period of 8 seconds the next ones are 14, 23 and 36.5, up to MaxPer.
    t.PTxPer[i] = std::min(1.5 * t.PTxPer[i] + 2, tx.MaxPer);
    t.PNextTx[i] = now + t.PTxPer[i];
    tx.ObjNext = now + t.PTxPer[i];
  }
}

void AddObject(Station& st) {
  auto& t = st.tbl;
  // The position starts at the map cursor; the entry dialog can replace it.
  std::string pos = PositionEntry(st, maps::PlotCur(st));
  std::string name = Prompt(st, "Enter callsign or object name to add");
  if (RTrim(name).empty()) return;  // no name, no object
  name = Call10(name);
  Rec80 rec(name + t.RecStamp + t.PosStamp + pos + "/object");
  rec.setCol(18, '+');
  EnterObject(st, rec);
}

bool EnterObject(Station& st, Rec80 rec) {
  auto& t = st.tbl;
  // The list is untouched until the operator has accepted the record.
  if (!ObjectEditor(st, rec)) return false;
  AddP(st, std::string(rec.cols(1, 10)));
  // A due time of 0 has already passed, so the object goes out on the next pass with transmitting
  // on.
  t.PNextTx[t.PIdx] = 0;
  t.PTxPer[t.PIdx] = 8;
  lists::PositUpdate(st, t.PIdx, rec);
  return true;
}

std::string OwnObjectName(const Station& st, int number) {
  std::string call(OwnCall(st));
  long dash = basic::Instr(call, "-");
  // The suffix ends before a dash in positions 5-7, otherwise before the first space or at the end
  // of the call. "N0CALL-7" with serial 12 gives "ALL12", padded to ten characters.
  long end = (dash >= 5 && dash <= 7) ? dash : basic::Instr(call, " ");
  if (end < 1) end = static_cast<long>(call.size()) + 1;
  std::string three = Mid(call, std::max(1L, end - 3), std::min(3L, end - 1));
  std::string num = basic::NumText(static_cast<float>(number));
  num.resize(7, ' ');
  return three + num;
}

void UpMy(Station& st) { OwnPositionObject(st, '+'); }
void SaveMy(Station& st) { OwnPositionObject(st, '*'); }

// All editing happens in the copy w, and rec is assigned only after a "Y", so a refused edit
// leaves the caller's record unchanged. Game mode asks for nothing but the symbol and the
// confirmation.
bool ObjectEditor(Station& st, Rec80& rec) {
  auto& t = st.tbl;
  Rec80 w = rec;
  w.put(11, t.RecStamp);
  ShowRecord(st, w);
  std::string sym = symbols::SymbolMenu(st);
  if (!sym.empty()) w.setCol(44, sym[0]);
  ShowRecord(st, w);
  // Read after the symbol menu, so that the questions follow the newly chosen symbol. For "l" the
  // area fields take the columns of course and speed, which are therefore not asked.
  const char code = w.col(44);
  bool courseEntered = false;
  if (st.mode.GameMode) {
    GameMove(st, w);
  } else {
    if (code != 'l') {
      std::string course = Prompt(st, "Enter new COURSE (" + std::string(w.cols(45, 47)) + ")");
      std::string speed = Prompt(st, "Enter new SPEED  (" + std::string(w.cols(49, 51)) + ")");
      if (!RTrim(course).empty() || !RTrim(speed).empty()) {
        // An empty reply keeps the current figure (read as a number, 0 when there is none).
        double c = basic::Val(RTrim(course).empty() ? w.cols(45, 47) : course);
        double s = basic::Val(RTrim(speed).empty() ? w.cols(49, 51) : speed);
        // Course 90 and speed 12 become "090/012/" in columns 45-52, so the comment starts at 53.
        w.put(45, ThreeDigits(c) + "/");
        w.put(48, "/" + ThreeDigits(s) + "/");
        courseEntered = true;
      }
    } else {
      AreaEntry(st, w);
    }
    const bool df = code == '\\';
    if (df && st.hooks.dfEntry) st.hooks.dfEntry(st, w);
    ShowRecord(st, w);
    std::string ask = df ? "for  this  Direction Finder? " : courseEntered ? "(or hit CR if same)? " : "(or hit CR)? ";
    std::string cmt = Prompt(st, "Enter new / modified comments " + ask);
    if (!cmt.empty()) {
      // A PHG group takes the place of course and speed at 45. A DF comment starts at 61, behind
      // the bearing and report number in 53-59. The added blanks wipe out what is left of a longer
      // old comment.
      int from = cmt.rfind("PHG", 0) == 0 ? 45 : df ? 61 : 53;
      w.put(from, cmt + basic::Space(37));
    }
    std::string when =
        Prompt(st, "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (end with z if ZULU)? ");
    std::string tw = RTrim(basic::LTrim(when));
    // A reply that is not a day-time (digits, perhaps ending in z) counts as ENTER: now.
    std::string digits = tw;
    if (!digits.empty() && (digits.back() == 'z' || digits.back() == 'Z')) digits.pop_back();
    bool isTime = !digits.empty() &&
                  std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (UCase(tw) != "S" && !isTime) tw.clear();
    if (tw.empty()) {
      // The stamp's first character is skipped because it belongs to column 18, which holds the
      // kind.
      w.put(19, t.PosStamp.substr(1, 7));
    } else if (UCase(tw) != "S") {
      if (tw.back() == 'z' || tw.back() == 'Z') {
        tw.back() = 'z';
        // Short replies are filled with zeros on the left: "1230z" becomes "001230z". Without a z
        // only six columns are written, so column 25 keeps its old character.
        w.put(19, basic::Right("0000000" + tw, 7));
      } else {
        w.put(19, basic::Right("000000" + tw, 6));
      }
    }
  }
  ShowRecord(st, w);
  for (;;) {
    std::string k = Menu(st, "New position report correct and accurate (y/n)");
    if (k == "N") return false;
    if (k == "Y") break;
  }
  rec = w;
  return true;
}

bool KillObject(Station& st, int i) {
  auto& t = st.tbl;
  if (i < 1 || i > t.PCnt || i >= static_cast<int>(t.PNextTx.size())) return false;
  // Only a live object can be killed; a second kill finds "_" and returns false.
  if (t.PList[i].col(18) != '+') return false;
  t.PList[i].setCol(18, '_');
  t.PTxPer[i] = 8;
  // Due from now on, and with the period back at 8 the kill is repeated at short intervals first.
  t.PNextTx[i] = st.Timer();
  return true;
}

std::string QueryTextFor(const Station& st, const std::string& reply) {
  float radius = st.mode.HfBand ? 4096 : 64;
  std::string r = RTrim(basic::LTrim(reply));
  double v = basic::Val(r);
  // The number read is weighed against the reply's length: "64" passes with 64 against 10 and is a
  // radius, "N0CALL" fails with 0 against 50 and is a callsign. An empty reply keeps the default
  // radius.
  if (r.empty() || v >= 10.0 * static_cast<double>(r.size()) - 10) {
    if (!r.empty()) radius = static_cast<float>(v);
    std::string lat = basic::Left(basic::Str(st.view.CenLat), 6);
    // Longitude is held west positive, so the sign is turned for the query text.
    std::string lon = basic::Left(basic::Str(-st.view.CenLon) + "  ", 7);
    return "?ZOVA?" + lat + "," + lon + "," + basic::Str(radius);
  }
  std::string call = UCase(r);
  call.resize(9, ' ');
  return call + ":?ZOVA?";
}

void QueryCommand(Station& st) {
  float radius = st.mode.HfBand ? 4096 : 64;
  std::string reply = Prompt(st, "Enter Query radius in miles (" + basic::Str(radius) + ") or Callsign");
  st.cfg.QueryText = QueryTextFor(st, reply);
  // Nothing is transmitted here; only the text and a count of 2 are stored.
  st.tx.QueryCount = 2;
}

}  // namespace zova::transmit
