// The ARNAV reader.
#include "gps/arnav.h"

#include <cmath>
#include <utility>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "decode/decoders.h"
#include "tnc/ports.h"

namespace zova::gps {

using basic::Left;
using basic::Mid;

namespace {

constexpr double kBurstLimit = 5;  // a device that never stops talking ends the reading here

bool Digits(const std::string& s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// degrees + minutes + "." + hundredths + hemisphere, or "" when the columns hold no such
// position (a record cut short, or noise on the line).
std::string PosText(const std::string& deg, const std::string& min, const std::string& hund, char hemi,
                    bool latitude) {
  bool hemiOk = latitude ? (hemi == 'N' || hemi == 'S') : (hemi == 'E' || hemi == 'W');
  if (!hemiOk || !Digits(deg) || min.size() != 2 || !Digits(min) || hund.size() != 2 || !Digits(hund)) return "";
  // With the digits already checked, the fixed lengths keep std::stoi within range here and on the
  // degrees below: 2 digits for a latitude, 3 for a longitude.
  if (static_cast<int>(deg.size()) != (latitude ? 2 : 3) || std::stoi(min) >= 60) return "";
  if (std::stoi(deg) > (latitude ? 90 : 180)) return "";
  return deg + min + "." + hund + std::string(1, hemi);
}

// Counts columns from 1 and gives a null character outside the text, so Apply can test a column of
// a short record without checking its length first.
char At(std::string_view r, long k) { return k >= 1 && k <= static_cast<long>(r.size()) ? r[k - 1] : '\0'; }

// Three digits of a course or speed record; dashes (no value yet) read as "000".
std::string Three(const std::string& r) {
  std::string v = Mid(r, 2, 3);
  if (v.find('-') != std::string::npos || v.size() < 3) return "000";
  return v;
}

struct Fix {
  // A record that does not come, or that fails its checks, leaves these defaults in the report.
  std::string lat = "0000.00N", lon = "00000.00W", course = "000", speed = "000", alt;
  std::string followOn;
};

void Apply(Station& st, Fix& f, const std::string& r) {
  if (r.empty()) return;
  char id = r[0];
  // The letter is noted before the record is checked, so InProc also lists records that give
  // nothing.
  st.tbl.InProc += id;
  switch (id) {
    case 'A': {
      // In "AN 42 3012" column 2 is the hemisphere, 4-5 the degrees, 7-8 the minutes and 9-10 the
      // hundredths, which makes "4230.12N".
      std::string t = PosText(Mid(r, 4, 2), Mid(r, 7, 2), Mid(r, 9, 2), At(r, 2), true);
      if (!t.empty()) f.lat = t;
      break;
    }
    case 'B': {
      std::string t = PosText(Mid(r, 4, 3), Mid(r, 8, 2), Mid(r, 10, 2), At(r, 2), false);
      if (!t.empty()) f.lon = t;
      break;
    }
    case 'C':
      f.course = Three(r);
      break;
    case 'D':
      f.speed = Three(r);
      break;
    case '@':
      if (At(r, 2) == 'b' && Digits(Mid(r, 4, 5)) && Mid(r, 4, 5).size() == 5) f.alt = "/A=0" + Mid(r, 4, 5);
      break;
    case 'W':
      // The longitude's hundredths end in column 27, so a record of 26 characters passes here but
      // is still refused by PosText.
      if (r.size() > 25) {
        std::string lat = PosText(Mid(r, 10, 2), Mid(r, 13, 2), Mid(r, 15, 2), At(r, 8), true);
        std::string lon = PosText(Mid(r, 20, 3), Mid(r, 24, 2), Mid(r, 26, 2), At(r, 18), false);
        if (!lat.empty() && !lon.empty()) f.followOn = Mid(r, 2, 5) + ">ZOVA:!" + lat + "/" + lon + "oWayPoint";
      }
      break;
    default:
      break;
  }
}

// Overwrites from column col of text, never past its end.
void PutCut(std::string& text, size_t col, const std::string& s) {
  for (size_t k = 0; k < s.size() && col - 1 + k < text.size(); ++k) text[col - 1 + k] = s[k];
}

int Waiting(Station& st) {
  int n = st.core.tncCom;
  return static_cast<int>(st.rx.rxPend.size()) + (n ? st.plat.ComWaiting(n) : 0);
}

}  // namespace

ArnavFix ArnavRead(Station& st, std::string_view line) {
  auto& t = st.tbl;
  ArnavFix out;
  long c = basic::Instr(line, ":");
  if (c == 0) {
    out.line = line;
    return out;
  }
  StatusBox(st, " PARSING ARNAV DATA", 11);
  std::string sym(1, t.PList[0].col(44));
  if (sym == "/") sym = "'";
  t.InProc = "Parsing these ARNAV ID's: ";
  Delay(st, 0.2);
  Fix f;
  // The colon is column c and the STX column c + 1, so the first record's letter is at c + 2. Only
  // an A record is taken from the line itself; the others come from the port.
  if (At(line, c + 2) == 'A') Apply(st, f, Mid(line, c + 2));
  const double start = st.Timer();
  while (st.core.tncCom && Waiting(st) >= 4) {
    if (std::fabs(st.Timer() - start) > kBurstLimit) break;
    std::string r = tnc::ReadLine(st);
    Apply(st, f, r);
  }
  Delay(st, 0.3);
  // What is left of the burst, in rxPend and at the port, is thrown away so that it is not read
  // later as TNC text.
  st.rx.rxPend.clear();
  if (int n = st.core.tncCom)
    while (st.plat.ComWaiting(n) > 0) st.plat.com(n).Read(std::min(200, st.plat.ComWaiting(n)));

  std::string tpl = Left(t.PosStamp + std::string(8, ' '), 8) + f.lat + "/00000.00W/000/000/ARNAV";
  // The stamp fills columns 1-8 and the latitude 9-16, so the slash and longitude go to 17-26, the
  // symbol to 27, the course to 28-30 and the speed to 32-34.
  PutCut(tpl, 17, "/" + f.lon);
  PutCut(tpl, 27, sym + f.course + "/" + f.speed + f.alt);
  out.report = tpl + "/ARNAV data";
  out.line = Left(line, c) + out.report;
  out.followOn = std::move(f.followOn);
  return out;
}

}  // namespace zova::gps
