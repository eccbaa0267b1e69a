// Position reports in text form, relayed objects, "ZOVA DE" lines, the area and weather
// queries, and the record conversions StnSymbol and PosMoved.
//
// Columns are 1-based as in the record layouts. A position block is addressed by offsets
// from an anchor column a: offset k is line column a + k. Every read goes through Col or
// Mid, so a short or cut-off field reads as blanks and nothing is read outside the line.
#include "decode/position.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/basic.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "geo/geometry.h"

namespace zova::decode {

using basic::Instr;
using basic::Left;
using basic::Mid;
using basic::Right;
using basic::RTrim;
using basic::Val;

namespace {


// Character at 1-based column k; a blank outside the text.
char Col(std::string_view s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : ' '; }
char Upper(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

// Columns from..from+width-1, padded with blanks where the text is shorter.
std::string Field(std::string_view s, long from, long width) {
  std::string f = Mid(s, from, width);
  f.resize(static_cast<size_t>(width), ' ');
  return f;
}

// The types of report this station stores ("!" stands for the untimed marker).
bool AcceptedType(char type) { return std::string_view("@zZ*-/").find(type) != std::string_view::npos; }

}  // namespace

PosReport ReadPosRpt(const Packet& p, std::string_view recStamp) {
  PosReport r;
  const std::string_view line = p.line;
  const int c = p.c;
  // An untimed report may stand anywhere after a beacon text: its "!" followed by DDMM.
  long k = Instr(line, "!", 7);
  bool untimed = k > 0 && Col(line, k + 5) == '.';
  long a = untimed ? k - 8 : c;
  char type = untimed ? '!' : Col(line, c + 1);

  // The position test: zone, symbol table and east/west; the digits are taken on trust.
  char zone = Col(line, a + 8), table = Col(line, a + 17), ew = Upper(Col(line, a + 26));
  r.block = (zone == '/' || zone == 'z' || zone == '!') && (table == '/' || table == '\\') &&
            (ew == 'W' || ew == 'E');
  if (!r.block) {
    r.gridType = !untimed && (type == '@' || type == '[');
    return r;
  }
  if (!untimed && !AcceptedType(type)) return r;

  std::string prefix, report;
  int z;
  if (untimed) {
    a = k - 1;  // the "!" becomes offset 1
    z = 21;
    report = kUntimedMark + Mid(line, k + 1);
  } else {
    prefix = Field(line, c + 1, 7) + "/";
    z = 28;
    report = type + Mid(line, a + 2);
  }
  r.NewPos = p.call10 + Field(recStamp, 1, 7) + report;
  if (Col(line, a + 31) == '/') z = 36;  // course and speed CCC/SSS before the comment
  const long from = a + z;
  r.comment = prefix + Mid(line, std::max(from, 1L));
  r.tail = static_cast<size_t>(std::max(0L, static_cast<long>(line.size()) - from + 1));
  return r;
}

PosResult PosRpt(Station& st, const Packet& p, int latest) {
  PosReport rep = ReadPosRpt(p, st.tbl.RecStamp);
  if (!rep.NewPos) {
    PosResult none;
    // With grid reception on, any packet may carry a locator (in its destination).
    none.tryGrid = !rep.block && (rep.gridType || st.mode.GridMode || st.mode.GridRx);
    return none;
  }
  // A weather station's report goes through the weather alarm test in the receive routine
  // (wx), which makes an alarming station the alarm station.
  return PosSeen(st, *rep.NewPos, rep.comment, rep.tail, latest, kWxAlarmNone);
}

PosResult PosSeen(Station& st, const Rec80& NewPos, std::string_view comment, size_t tail, int latest, int alarm) {
  Tables& t = st.tbl;
  PosResult r;
  r.NewPos = NewPos;
  r.alarm = alarm;
  const std::string call(NewPos.cols(1, 10));
  FindP(st, call);
  st.rx.RxTag = "Pos:";
  if (t.PIdx < 0) AddP(st, call);
  if (alarm == kWxAlarm) t.AlarmIdx = t.PIdx;
  if (latest > 0 && latest < kListSize) {
    Rec120& entry = t.LList[latest];
    std::string_view text = entry.trimmed();
    // A station just added keeps its comment rather than the whole field.
    if (Right(text, 3) == "NEW") {
      r.latestText = comment;
      r.storeText = true;
    }
    const long len = static_cast<long>(tail);
    if (Right(text, len) == Right(comment, len)) entry.putField(11, 16, t.Stamp);
  }
  r.entry = t.PIdx;
  return r;
}

std::optional<Packet> ObjRelay(const Packet& p) {
  const std::string& line = p.line;
  const int c = p.c, srcLen = p.s;
  // Only objects with the primary symbol table are taken over.
  if (Col(line, c + 26) != '/' || srcLen < 1 || srcLen >= c) return std::nullopt;
  const std::string reporter = RTrim(p.call10);
  std::string call10 = Call10(Mid(line, c + 1, 9));
  const std::string header = Mid(line, srcLen + 1, c - srcLen);  // ">" destination and path ":"
  std::string out = call10 + header + Mid(line, c + 10) + std::string(80, ' ');
  const int colon = static_cast<int>(call10.size() + header.size());
  // Who reported it, in columns 76-80 of the object's record.
  const std::string mark = "<" + Right(reporter, 3) + ">";
  if (static_cast<long>(out.size()) > colon + 64) out.replace(static_cast<size_t>(colon) + 58, mark.size(), mark);
  return MadePacket(std::move(out), colon, std::move(call10));
}

std::string DeLine(std::string_view line) {
  if (Left(line, 7) != "ZOVA DE") return std::string(line);
  std::string header = RTrim(Mid(line, 9, 6)) + "-" + std::string(1, Col(line, 15)) + ">ZOVA:";
  // The untimed form ("!" in column 16) has its latitude right after the "!"; the timed
  // form has the time stamp in 17-22 and one more character before the latitude.
  bool untimed = Col(line, 16) == '!';
  long lat = untimed ? 17 : 24;
  std::string stampPrefix = "!";
  if (!untimed) {
    bool timed = true;
    for (long i = 17; i <= 22; ++i)
      if (static_cast<unsigned char>(Col(line, i)) > '9') timed = false;
    stampPrefix = timed ? "@" + Field(line, 17, 6) + "z" : "";
  }
  char nsCode = Col(line, lat + 7), ewCode = Col(line, lat + 16);
  std::string ns = nsCode == '\'' ? "N/" : nsCode == ',' ? "S/" : "";
  char ew = ewCode == ')' ? 'E' : ewCode == '(' ? 'W' : '\0';
  std::string prefix, body;
  if (!ns.empty() && ew) {
    body = Field(line, lat, 7) + ns + Mid(line, lat + 8);
    if (body.size() >= 18) body[17] = ew;  // where the east/west code stood
    prefix = stampPrefix.empty() ? "!" : stampPrefix;
  } else {
    body = Mid(line, lat);
    prefix = stampPrefix;
  }
  return header + prefix + body;
}

void AreaQuery(Station& st, std::string_view query, int spread) {
  Tables& t = st.tbl;
  double now = st.Timer();
  int rateMul = st.mode.HfBand ? 2 : 1;
  bool answer = true;  // a query without an area asks everyone
  if (query.size() > 19) {
    geo::RecPosition own = geo::RecLatLon(t.PList[0]);
    float qLat = basic::Sng(Val(Mid(query, 7, 6)));
    float qLon = basic::Sng(-Val(Mid(query, 14, 7)));  // the query has east positive
    float r = basic::Sng(Val(Mid(query, 22, 4)));
    // A tight query is answered at once, without the random spread.
    if (std::pow(static_cast<float>(rateMul), 8.0f) > r) spread = 0;
    float cosLat = std::cos(st.view.CenLat / 57.296f);
    answer = std::fabs(own.lat - qLat) < r / 70 && std::fabs(own.lon - qLon) < r * cosLat / 70;
  }
  if (!answer) return;
  float s = static_cast<float>(4 * rateMul) +
            static_cast<float>(basic::Int(st.rnd.Rnd() * 60 * rateMul)) * static_cast<float>(spread);
  st.tx.PosNext = now + s - 4;
  st.tx.BcnNext = now + s + 4;
  s += 8;
  // Own objects and uplinks follow, one second apart, unless they are due sooner anyway.
  int last = std::min(t.PCnt, static_cast<int>(t.PNextTx.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    char kind = t.PList[i].col(18);
    if ((kind == '+' || kind == '_') && t.PNextTx[i] > now + s) t.PNextTx[i] = now + s + i;
  }
}

void WxQuery(Station& st) {
  if (st.tbl.PList[0].col(44) == '_') st.tx.PosNext = st.Timer() + st.rnd.Rnd() * 30;
}

std::string StnSymbol(const Station& st, int pIdx, int lIdx) {
  const Tables& t = st.tbl;
  std::string sym = "/";
  if (pIdx >= 0 && pIdx < kListSize) {
    std::string call(t.PList[pIdx].cols(1, 10));
    long dash = Instr(call, "-");
    double n = Val(dash > 0 ? Mid(call, dash + 1, 2) : Left(call, 2));
    if (n > 0) {
      long i = basic::Cint(n);
      sym = i >= 1 ? Mid(st.cfg.ssidSyms, i, 1) : "";
    }
  }
  if (lIdx > 0 && lIdx < kListSize) {
    const Rec120& latest = t.LList[lIdx];
    if (latest.col(18) == '{' && latest.col(20) == '}') sym = std::string(1, latest.col(19));
  }
  if (pIdx == 0) sym = std::string(1, t.PList[0].col(44));
  return sym;
}

float PosMoved(const Station& st, int entry, const Rec80& rec, bool& alarmMoved) {
  const Tables& t = st.tbl;
  const float threshold = st.mode.fineFilter ? 0.005f : 0.04f;
  float result = threshold;
  if (entry < 0 || entry >= kListSize) {
    result = 2;
  } else if (st.mode.fineFilter && std::string_view("_W\\").find(rec.col(44)) != std::string_view::npos) {
    result = 2;  // weather and DF stations are always kept with the fine filter
  } else {
    const Rec80& old = t.PList[entry];
    auto moved = [&](size_t a, size_t b) {
      return std::fabs(Val(rec.cols(a, b)) - Val(old.cols(a, b))) > static_cast<double>(threshold);
    };
    if (moved(26, 32) || moved(35, 42) || RTrim(rec.from(52)) != RTrim(old.from(52))) result = 2;
  }
  if (result == 2 && entry == t.AlarmIdx && entry >= 0) alarmMoved = true;
  return result;
}

}  // namespace zova::decode
