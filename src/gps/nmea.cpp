// NMEA input and the own-position update from it.
#include "gps/nmea.h"

#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/timing.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "lists/maintenance.h"
#include "maps/maps.h"
#include "platform/clock.h"
#include "tnc/ports.h"

namespace zova::gps {

using basic::Instr;
using basic::Left;
using basic::Mid;
using basic::Val;

namespace {

constexpr double kVtgWindow = 2.2;   // a VTG completes a held record this young
constexpr double kHoldLimit = 2.3;   // a held record is applied without VTG after this
constexpr double kFeetPerMetre = 3.2804;
constexpr float kPdcWarn = 0.0008f;  // about 100 yards of latitude
constexpr float kPdcReset = 0.002f;
// One step of the PDC readout: 0.00016 degree of latitude is about 19 yards, so kPdcWarn is 5
// steps and kPdcReset 12.5.
constexpr float kPdcUnit = 0.00016f;

// Columns count from 1. Outside the text the result is a null character, so a test for a letter or
// a comma simply fails on a short sentence.
char Col(const std::string& s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : '\0'; }

bool Digit(char ch) { return ch >= '0' && ch <= '9'; }

// The text of the field that starts at p: up to the next comma, or the checksum's "*".
std::string FieldAt(const std::string& s, int p) {
  std::string f;
  for (long k = p; k >= 1 && k <= static_cast<long>(s.size()); ++k) {
    char ch = s[k - 1];
    if (ch == ',' || ch == '*' || ch == '\r' || ch == '\n') break;
    f += ch;
  }
  return f;
}

// Moves p over n commas; only the last field reached may not be empty. Intermediate fields
// (the "T" and "M" markers of a VTG, say) are often left empty by receivers.
void SkipFields(Station& st, const std::string& line, int& p, int n, bool& err) {
  for (int i = 1; i < n; ++i) {
    bool ignored = false;
    FindComma(st, line, p, ignored);
    // FindComma raises its flag both for a missing comma and for an empty field. After an empty
    // field p has moved and stands on the next comma, which tells the two apart: in "T,,M" the
    // empty middle field is passed over without an error.
    if (ignored && Col(line, p) != ',') {  // no comma at all, or out of range
      err = true;
      return;
    }
  }
  FindComma(st, line, p, err);
}

// A latitude (deg = 2) or longitude (deg = 3) field as DDMM.mm / DDDMM.mm: minutes are cut
// to two decimals, missing decimals are zeros. Empty when the field is no such position.
std::string PositionDigits(const std::string& field, int deg) {
  size_t dot = field.find('.');
  std::string whole = dot == std::string::npos ? field : field.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : field.substr(dot + 1);
  // Four digits must stand before the point of a latitude, five before that of a longitude: with
  // deg = 2, "4903.506" becomes "4903.50" and "903.5" is refused, as it would shift the record's
  // columns.
  if (whole.size() != static_cast<size_t>(deg + 2)) return {};
  for (char ch : whole + frac)
    if (!Digit(ch)) return {};
  int degrees = std::stoi(whole.substr(0, deg));
  int minutes = std::stoi(whole.substr(deg));
  if (minutes >= 60 || degrees > (deg == 2 ? 90 : 180)) return {};
  frac = (frac + "00").substr(0, 2);
  return whole + "." + frac;
}

// A short mark line under the readout area of row 1 (or the view line on the VIEW page).
void MarkLine(Station& st, int colour) {
  int y = st.scr().CellHeight() - 1;
  st.scr().Line(16 * 8, y, 40 * 8, y, colour);
}

// Applies a held record to the station it was built for. The table may have shifted since
// it was built, so the station is found again by its callsign.
void ApplyRecord(Station& st, const Rec80& rec) {
  const int entry = FindP(st, std::string(rec.cols(1, 10)));
  // A callsign that has left the table since then gets no update and is not added again.
  if (entry < 0) return;
  lists::PositUpdate(st, entry, rec);
}

// The text stays in heldNmeaRec; the marks that make it count are reset together, so that a late
// VTG cannot complete it.
void ClearHeld(Station& st) {
  auto& core = st.core;
  core.heldNmea = false;
  core.heldNmeaAt = 0;
  core.heldNmeaIdx = -1;
  st.rx.Ln2Idx = -1;
}

// A course/speed pair: the own heading follows the course while the station moves.
void OwnHeading(Station& st, bool own, const std::string& course, const std::string& speed) {
  // Both texts are exactly three digits, so comparing them as text orders them like numbers: from
  // "005" up the heading follows the course, at "004" or less it is left alone.
  if (own && speed > "004") st.unit.navCourse = static_cast<float>(Val(course));
}

}  // namespace

// The result has exactly three digits, as the record's columns need. Three leading digits are
// taken as they stand, "084.4" giving "084"; a shorter number is cut and padded, "5.5" giving
// "005". The limits 0 and 999 keep the padding count from going negative.
std::string CourseSpeedDigits(const std::string& field) {
  if (field.size() >= 3 && Digit(field[0]) && Digit(field[1]) && Digit(field[2])) return field.substr(0, 3);
  double v = Val(field);
  if (v < 0) v = 0;
  if (v > 999) v = 999;
  std::string d = std::to_string(static_cast<int>(v));
  return std::string(3 - d.size(), '0') + d;
}

std::string AltText(double feet) {
  std::string digits = basic::NumText(static_cast<float>(basic::Int(feet)));
  // Five zeros in front fill the six places even for a single digit; 1234.5 feet becomes
  // "/A=001234".
  return "/A=" + basic::Right("00000" + digits, 6);
}

// True means only that no mismatch was found: a sentence without a readable checksum passes as
// well. Otherwise the bytes between "$" and "*" are combined by exclusive or and compared with the
// two hexadecimal digits, "47" standing for 71.
bool NmeaChecksumOk(const std::string& s) {
  size_t dollar = s.find('$');
  size_t star = s.rfind('*');
  // No "*hh" after the address: a sentence without a checksum (or cut inside it).
  if (dollar == std::string::npos || star == std::string::npos || star < dollar || star + 2 >= s.size())
    return true;
  auto hex = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  int h1 = hex(s[star + 1]), h2 = hex(s[star + 2]);
  // "*" followed by no hexadecimal pair is text, not a checksum.
  if (h1 < 0 || h2 < 0) return true;
  unsigned sum = 0;
  for (size_t k = dollar + 1; k < star; ++k) sum ^= static_cast<unsigned char>(s[k]);
  return static_cast<int>(sum) == h1 * 16 + h2;
}

// Moves p to the character after the next comma at or after p. A missing comma leaves p where it
// is; an empty field moves p and still raises err. err is never cleared here, so callers can chain
// several calls and test it once at the end.
void FindComma(Station& st, const std::string& line, int& p, bool& err) {
  // A position of 100 or more ends the search and puts p back to 1, which the altitude step in
  // Nmea tests for.
  if (p > 0 && p < 100) {
    long c = Instr(line, ",", p);
    if (c == 0) {
      err = true;
      return;
    }
    p = static_cast<int>(c + 1);
    if (Col(line, p) == ',') err = true;
  } else {
    err = true;
    PrintAt(st, 1, 17, " Can't find comma ");
    p = 1;
  }
}

// Leaves p at the start of the time field, from where NmeaLatLon goes on. The prefix has 8
// characters in both outcomes, "@" + day + hhmm + "z" or the asterisks and slash, so the record
// columns behind it stay in place.
void GpsTime(Station& st, const std::string& line, int& p, std::string& prefix, bool own) {
  long c = Instr(line, ",", p);
  bool failed = c == 0;
  if (!failed) p = static_cast<int>(c + 1);
  std::string field = failed ? "" : FieldAt(line, p);
  // A time field needs its hours and minutes; anything else counts as missing.
  if (field.size() < 4 || !Digit(field[0]) || !Digit(field[1]) || !Digit(field[2]) || !Digit(field[3]))
    failed = true;
  if (failed) {
    prefix = "*******/";
    return;
  }
  std::string dd = Left(st.tbl.Stamp, 2);
  // With a timeZone of -5, 0230 UTC gives 2 - 5 = -3: locally it is still the evening before, so
  // the day in Stamp is one behind.
  if (!st.cfg.zuluClock && Val(field.substr(0, 2)) + st.cfg.timeZone < 0) {
    // UTC is a day ahead of the local date: the day after, into the next month at its end.
    const auto today = st.plat.clock().Now();
    int day = static_cast<int>(Val(dd)) + 1;
    if (day > platform::DaysInMonth(today.year, today.month)) day = 1;
    dd = (day < 10 ? "0" : "") + std::to_string(day);
  }
  prefix = "@" + dd + field.substr(0, 4) + "z";
  if (st.gps.TimeLock && own && field.size() >= 6 && Digit(field[4]) && Digit(field[5])) {
    // The request is used up by the first own fix that carries seconds. Only minutes and seconds
    // come from the receiver; the PC keeps its own hour.
    st.gps.TimeLock = false;
    auto now = st.plat.clock().Now();
    st.plat.clock().SetTimeOfDay(now.hour, static_cast<int>(Val(field.substr(2, 2))), Val(field.substr(4, 2)));
    PrintAt(st, 1, 17, " * PC now locked to GPS mins *");
  }
}

// Walks four fields (latitude, N or S, longitude, E or W) and leaves p on the last letter, which
// the GGA branch counts on. An err already set by the caller makes the position bad even when its
// digits are good; the RMC branch uses this for a fix that is not valid.
void NmeaLatLon(Station& st, const std::string& line, int& p, std::string& text, bool& err, bool own) {
  FindComma(st, line, p, err);
  std::string latField = FieldAt(line, p);
  FindComma(st, line, p, err);
  char ns = Col(line, p);
  FindComma(st, line, p, err);
  std::string lonField = FieldAt(line, p);
  FindComma(st, line, p, err);
  char ew = Col(line, p);
  std::string lat = PositionDigits(latField, 2), lon = PositionDigits(lonField, 3);
  bool hemispheres = (ns == 'N' || ns == 'S') && (ew == 'E' || ew == 'W');
  if (err || lat.empty() || lon.empty() || !hemispheres) {
    err = true;
    text = Left(latField, 7) + std::string(1, ns ? ns : ' ') + "/" + Left(lonField, 8) + std::string(1, ew ? ew : ' ');
    if (own) {
      std::string shown = text;
      shown.resize(19, ' ');
      PrintAt(st, 1, 17, " BAD NMEA L/L: " + shown);
      MarkLine(st, 12);
    }
    return;
  }
  text = lat + ns + "/" + lon + ew;
}

// With an own position configured, the own record only measures the receiver's error and is left
// unchanged. Any other record is moved by the error measured so far.
void PdcCorr(Station& st, Rec80& rec) {
  auto& g = st.gps;
  geo::RecPosition pos = geo::RecLatLon(rec);
  const auto& c = st.cfg;
  bool reference = rec.cols(1, 10) == OwnCall(st) && (c.ownLat != 0 || c.ownLon != 0);
  if (reference) {
    // Taking half the old error and half the new one smooths out jitter: from 0, a steady offset
    // of 0.0004 gives 0.0002, then 0.0003, and closes in on 0.0004. The sign is own position minus
    // GPS, so the correction below is added.
    g.PdcErrLat = g.PdcErrLat / 2 + (c.ownLat - pos.lat) / 2;
    g.PdcErrLon = g.PdcErrLon / 2 + (c.ownLon - pos.lon) / 2;
    // A degree of longitude shrinks with the cosine of the latitude, so the same distance needs a
    // larger limit: at 60 degrees the cosine is 0.5 and the limit 0.0016. The fallback avoids
    // dividing by almost zero near the poles.
    float cosLat = std::cos(st.view.CenLat * static_cast<float>(M_PI) / 180);
    float lonWarn = cosLat > 0.01f ? kPdcWarn / cosLat : kPdcWarn * 100;
    if (std::fabs(g.PdcErrLat) > kPdcWarn || std::fabs(g.PdcErrLon) > lonWarn) {
      PrintAt(st, 1, 21, " WARNING!  GPS err > 100 YDS");
      MarkLine(st, 14);
      if (!c.beepsOff)
        for (double f : {1200.0, 2200.0, 700.0}) st.plat.speaker().Sound(f, 2);
    }
    // An error this large is dropped rather than passed on to other stations' positions, and the
    // averaging starts again from zero.
    if (std::fabs(g.PdcErrLat) > kPdcReset) g.PdcErrLat = 0;
    if (std::fabs(g.PdcErrLon) > kPdcReset) g.PdcErrLon = 0;
    if (st.pages.Page == Page::Map) {
      PrintAt(st, 1, 17, "PDC ");
      // Int rounds down, so -0.0001 gives -1 step. The signs are turned when printed: the numbers
      // show GPS minus own position.
      int uLat = static_cast<int>(basic::Int(g.PdcErrLat / kPdcUnit));
      int uLon = static_cast<int>(basic::Int(g.PdcErrLon / kPdcUnit));
      int y = st.scr().CellHeight();
      if (std::abs(uLat) > 10 || std::abs(uLon) > 10) {
        PrintAt(st, 2, 17, basic::Str(static_cast<float>(-uLat)));
        PrintAt(st, 3, 17, basic::Str(static_cast<float>(-uLon)));
      } else {
        st.scr().PSet(20 * 8 + 4, y / 2, 10);
      }
      st.scr().Line(16 * 8, y - 1, 20 * 8, y - 1, 10);
    }
    return;
  }
  if (st.pages.Page == Page::Map) st.scr().Circle(geo::LonToX(st, pos.lon), geo::LatToY(st, pos.lat), 2, 4);
  geo::LatLonText fixed = geo::FmtLatLon(pos.lat + g.PdcErrLat, pos.lon + g.PdcErrLon);
  // The texts are 8 and 9 characters long and fill columns 26-33 and 35-43 exactly; the separator
  // in column 34 stays.
  rec.put(26, fixed.lat);
  rec.put(35, fixed.lon);
}

bool GgaBody(std::string& line, int c) {
  if (Col(line, c + 1) == '$') return false;
  // The text starts at c + 1 with a time of six digits, so its comma is expected at c + 7. A
  // longer time moves the limits below by e: "123456.00," has its comma at c + 10, and e becomes
  // 3.
  long f = Instr(line, ",", c + 7);
  int e = (f > c + 6 && f < c + 11) ? static_cast<int>(f - (c + 7)) : 0;
  long latComma = Instr(line, ",", c + 12);
  if (latComma == 0 || latComma > c + 17 + e) return false;
  std::string ns = Mid(line, latComma, 3);
  if (ns != ",N," && ns != ",S,") return false;
  long lonComma = Instr(line, ",", latComma + 8);
  if (lonComma == 0 || lonComma > c + 30 + e) return false;
  std::string ew = Mid(line, lonComma, 3);
  if (ew != ",W," && ew != ",E,") return false;
  // The line is changed only here, after both hemisphere letters have been found, so a false
  // result leaves it untouched.
  line = Left(line, c) + "$GPGGA," + line.substr(static_cast<size_t>(c));
  return true;
}

// s is the number of characters before the "$": with s = 0, "$GPGGA," has its type in columns 4-6
// and p starts on the comma in column 7. An RMC record is returned for the caller to store. GGA
// and GLL records are held for a VTG and nothing is returned; RMZ and GLB only write an altitude
// into the entry's stored record.
std::optional<Rec80> Nmea(Station& st, const std::string& L, int s, const std::string& K, bool raw) {
  auto& t = st.tbl;
  auto& g = st.gps;
  auto& core = st.core;
  t.InProc = "In NMEA";
  const std::string tag = raw ? "/raw*" : "/ZOVA";
  const std::string call10 = Call10(K);
  if (FindP(st, call10) < 0) AddP(st, call10);
  const int idx = t.PIdx;
  if (idx < 0) {
    t.InProc = "Finished NMEA";
    return std::nullopt;
  }
  const bool own = idx == 0;
  const std::string sym = Left(decode::StnSymbol(st, idx, LEntry(t, call10)) + " ", 1);
  const std::string T = Mid(L, s + 4, 3);
  int p = s + 7;
  if (st.rx.RxTag != "LN2:") st.rx.RxTag = T + ":";
  const double now = st.Timer();

  bool good = false, err = false, held = false;
  std::optional<Rec80> store;
  std::string prefix, pos, cs, status, alt;

  if (T == "RMZ" || T == "GLB") {
    int ss = s;
    if (T == "GLB") {
      ss += 3;
      p += 3;
    }
    p += 1;
    FindComma(st, L, p, err);
    if (!err && p > ss + 8) {
      // p is on the unit, one past the comma, so the number runs from ss + 8 to p - 2: in
      // "$PGRMZ,246,f" p is 12 and columns 8-10 give 246.
      double a = Val(Mid(L, ss + 8, p - 2 - (ss + 8) + 1));
      if (std::toupper(static_cast<unsigned char>(Col(L, p))) == 'M') a *= kFeetPerMetre;
      t.PList[idx].put(70, AltText(a));
    }
  } else if (T == "GGA" && (g.GgaOnly || !g.FixSeen)) {
    if (own) st.unit.navCourse = 0;
    // While this is set, GLL sentences are passed over, and GGA ones too unless GgaOnly is on. A
    // bad position clears it again, so that the next sentence gets its chance.
    g.FixSeen = true;
    good = true;
    Delay(st, 0.2);
    // Seven characters keep the place of course and speed, columns 45-51, which a VTG overwrites
    // in the held record.
    cs = "GGA/NUL";
    if (g.GgaOnly) {
      int row = st.core.ScrRows - 2;
      ClearRow(st, row);
      PrintAt(st, row, 1, Left(" GGA DATA:  " + Mid(L, s + 8), 80));
    }
    GpsTime(st, L, p, prefix, !raw);
    NmeaLatLon(st, L, p, pos, err, own);
    if (err) {
      g.FixSeen = false;
      status = "/Bad Lat/Long";
    } else {
      status = Col(L, p + 2) == '1' ? "/good GGA FIX" : "/Last gps fix";
      // p stands on E or W. Seven columns on lies the field after a two-digit satellite count, so
      // the next comma leads to the altitude and the one after it to the unit:
      // "W,1,08,0.9,545.4,M" gives 545.4 metres, stored as "/A=001789".
      p += 7;
      if (p <= static_cast<int>(L.size())) {
        bool e1 = false, e2 = false;
        FindComma(st, L, p, e1);
        int start = p;
        // FindComma puts p at 1 when the position was out of range; what follows from there is the
        // start of the sentence, not an altitude.
        bool reset = e1 && p == 1;
        FindComma(st, L, p, e2);
        std::string field = start > 1 ? FieldAt(L, start) : "";
        if (!reset && !e2 && !field.empty() && p > start) {
          double a = Val(field);
          if (std::toupper(static_cast<unsigned char>(Col(L, p))) == 'M') a *= kFeetPerMetre;
          alt = AltText(a);
        }
      } else {
        status = "/PACCOMM  3.1";
      }
    }
    NmeaLogLine(st, call10, L);
    held = true;
  } else if (T == "GLL" && !g.FixSeen && !g.GgaOnly) {
    if (own) st.unit.navCourse = 0;
    g.FixSeen = true;
    good = true;
    Delay(st, 0.2);
    status = "/Last GLL fix";
    prefix = t.PosStamp;
    cs = "GLL/NUL";
    NmeaLatLon(st, L, p, pos, err, own);
    if (Mid(L, s + 2, 2) == "LC") {
      status = "/Last LOR fix";
      st.rx.RxTag = "LOR:";
    }
    if (err) g.FixSeen = false;
    held = true;
  } else if (T == "VTG" && g.FixSeen && !g.GgaOnly) {
    g.FixDone = true;
    // Course and speed go only into a record of the same entry that is under 2.2 seconds old;
    // otherwise one station's VTG could end up in another's position.
    if (core.heldNmea && core.heldNmeaIdx == idx && idx >= 0 && std::fabs(now - core.heldNmeaAt) < kVtgWindow) {
      bool verr = false;
      FindComma(st, L, p, verr);
      std::string course = CourseSpeedDigits(FieldAt(L, p));
      SkipFields(st, L, p, 4, verr);
      std::string speed = CourseSpeedDigits(FieldAt(L, p));
      std::string text = "VTG/ERR";
      if (!verr) {
        text = course + "/" + speed;
        OwnHeading(st, own, course, speed);
      }
      if (own && core.qrt) text = Left(text, 4) + "QRT";
      core.heldNmeaRec.putField(45, 51, text);
      // Set even when the fields were unreadable, so the position is applied with "VTG/ERR"
      // instead of waiting for the time limit.
      g.VtgDone = true;
    }
  } else if (T == "RMC" && !g.GgaOnly) {
    good = true;
    g.FixDone = true;
    // Each call moves p, so the fields must be read in sentence order: time, status, position,
    // speed, course. The record wants the course first: "022.4,084.4" becomes "084/022".
    GpsTime(st, L, p, prefix, !raw);
    FindComma(st, L, p, err);
    // Only "A" is a valid fix; "V" (void) and anything else are not.
    if (Col(L, p) != 'A') err = true;
    NmeaLatLon(st, L, p, pos, err, own);
    bool cerr = false;
    FindComma(st, L, p, cerr);
    std::string speed = CourseSpeedDigits(FieldAt(L, p));
    FindComma(st, L, p, cerr);
    std::string course = CourseSpeedDigits(FieldAt(L, p));
    status = "/good RMC Fix";
    // An empty speed or course field also sets cerr. The position is still stored, and the own
    // heading is left alone.
    if (cerr) {
      cs = "NUL/NUL";
    } else {
      cs = course + "/" + speed;
      if (!err) OwnHeading(st, own, course, speed);
    }
    NmeaLogLine(st, call10, L);
  }

  if (good && !err) {
    if (own && core.qrt) cs = Left(cs, 4) + "QRT";
    // These columns are addressed by number in RecLatLon, PdcCorr and the VTG branch, so each part
    // must keep its width: callsign 1-10, prefix from 18, position from 26, symbol at 44, course
    // and speed at 45-51.
    Rec80 rec(call10 + t.RecStamp + prefix + pos + sym + cs + tag + status + alt);
    if (g.PdcMode) PdcCorr(st, rec);
    if (held) {
      // A record still waiting for its VTG would be overwritten here. It moves to PrevGga, from
      // where NmeaApplyHeld applies it as it is.
      if (core.heldNmea && core.heldNmeaIdx > -1) {
        g.PrevGga = core.heldNmeaRec;
        g.PrevGgaIdx = core.heldNmeaIdx;
      }
      core.heldNmeaRec = rec;
      core.heldNmea = true;
      core.heldNmeaAt = now;
      core.heldNmeaIdx = idx;
      st.rx.Ln2Idx = idx;
    } else {
      store = std::move(rec);
    }
    t.NmeaIdx = idx;
    // Only the own receiver's fixes time its next reading: a channel full of other
    // stations' NMEA beacons must not keep the own GPS from being read.
    if (own) core.lastFix = now;
    StatusBox(st, " Got good " + T + " fix...", 10);
  }
  // Through the HSP switch the cable goes back to the TNC as soon as the own fix is complete.
  if (st.cfg.hsp && g.FixDone && own && !raw && core.tncCom) {
    StatusBox(st, " Got complete " + T + " fix...", 10);
    auto& port = st.plat.com(core.tncCom);
    // Bits 0 and 1 are DTR and RTS; raising both ends the switch to the GPS that HspStep began.
    port.SetModemControl(port.ModemControl() | 3);
    core.lastFix = now;
    FlushTnc(st);
    st.rx.rxPend.clear();
  }
  if (st.pages.Page == Page::View) {
    int y = (core.ScrRows - 2) * st.scr().CellHeight();
    st.scr().Line(8, y, 639, y, 3);
  }
  t.PIdx = idx;
  t.InProc = "Finished NMEA";
  return store;
}

void NmeaApplyHeld(Station& st) {
  auto& t = st.tbl;
  auto& g = st.gps;
  auto& core = st.core;
  // A held record that is still waiting for its VTG stays untouched here; NmeaHeldStep applies it
  // when its time is up.
  if (g.PrevGgaIdx < 0 && !g.VtgDone) return;
  const int keepIdx = t.PIdx;
  if (g.PrevGgaIdx > -1) {
    g.PrevGgaIdx = -1;
    ApplyRecord(st, g.PrevGga);
  }
  if (g.VtgDone) {
    g.VtgDone = false;
    // Opens the way for the next GGA or GLL, which Nmea passes over while the mark is set.
    g.FixSeen = false;
    Rec80 rec = core.heldNmeaRec;
    bool held = core.heldNmea;
    ClearHeld(st);
    if (held) ApplyRecord(st, rec);
  }
  t.PIdx = keepIdx;
}

void NmeaHeldStep(Station& st) {
  auto& core = st.core;
  if (!core.heldNmea) return;
  // The limit lies just above kVtgWindow, so no record is applied while a VTG could still complete
  // it. The absolute value lets a clock that jumps far back count as time passed.
  if (std::fabs(st.Timer() - core.heldNmeaAt) <= kHoldLimit) return;
  auto& t = st.tbl;
  const int keepIdx = t.PIdx;
  Rec80 rec = core.heldNmeaRec;
  ClearHeld(st);
  st.gps.FixSeen = false;
  ApplyRecord(st, rec);
  t.PIdx = keepIdx;
}

decode::PosResult NmeaSentence(Station& st, const std::string& sentence, const std::string& call10) {
  decode::PosResult r;
  const bool raw = Call10(call10) != OwnCall(st);
  std::string line = sentence;
  // Noise before a sentence from the own receiver (bytes from a device being plugged in,
  // or a sentence cut off where the next one began) is dropped up to the last "$".
  if (!raw) {
    size_t dollar = line.rfind('$');
    if (dollar == std::string::npos) return r;
    line.erase(0, dollar);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // A damaged sentence is no sentence.
  if (!NmeaChecksumOk(line)) return r;
  auto& g = st.gps;
  // With nothing held, an own sentence starts a new fix. While a GGA or GLL waits, the marks must
  // survive, as a VTG is accepted only with FixSeen set.
  if (!raw && !st.core.heldNmea) g.FixSeen = g.FixDone = false;
  // Nothing is cut off in front of another station's sentence, so it must already begin at its
  // "$": s is 0 here.
  r.NewPos = Nmea(st, line, 0, call10, raw);
  r.entry = st.tbl.PIdx;
  if (!raw && g.FixDone) st.core.fixTaken = true;
  NmeaApplyHeld(st);
  return r;
}

std::optional<decode::Packet> NmeaFieldBeacon(const decode::Packet& p) {
  std::string line = p.line;
  if (!GgaBody(line, p.c)) return std::nullopt;
  return decode::Rewritten(p, std::move(line));
}

void NmeaLogSwitch(Station& st, bool on) {
  auto& g = st.gps;
  auto& tx = st.tx;
  if (on == tx.NmeaLog) return;
  if (on) {
    const std::string& rs = st.tbl.RecStamp;
    // A RecStamp that begins with 251430 gives the name "logs\NMEA1430.25".
    g.logName = "logs\\NMEA" + Mid(rs, 3, 4) + "." + Left(rs, 2);
    auto& dir = st.plat.dir();
    dir.MakeFolder("LOGS");
    // A new log starts empty, as a file opened for output does.
    if (NoteFile(st, g.logName, dir.WriteFile(g.logName, "")) != 0) {
      // NmeaLog is still off at this point, so NmeaLogLine writes nothing although logName is set.
      PrintAt(st, 1, 17, " CAN'T OPEN " + g.logName);
      return;
    }
    tx.NmeaLog = true;
    PrintAt(st, 1, 17, "OPENING NMEA FILE: " + g.logName);
  } else {
    tx.NmeaLog = false;
    PrintAt(st, 1, 17, " CLOSING FILE " + g.logName);
  }
}

void NmeaLogLine(Station& st, const std::string& call10, const std::string& sentence) {
  if (!st.tx.NmeaLog || st.gps.logName.empty()) return;
  st.plat.dir().AppendLines(st.gps.logName, {call10 + sentence});
}

void GpsPeriodsDialog(Station& st) {
  auto& c = st.cfg;
  auto& tx = st.tx;
  if (!(c.gpsOnTnc && !c.hsp)) {
    std::string r = basic::RTrim(basic::LTrim(
        Prompt(st, "Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
                       basic::Str(static_cast<float>(c.devPeriod)) + ") ", 10)));
    double v = Val(r);
    // A reply that is no positive number keeps the period: nothing may be polled nonstop.
    if (!r.empty() && v > 0) {
      // The highest minimum that applies wins: a reply of 2 stays 2 with dfUnit alone but becomes
      // 5 as soon as wxStation, gpsPort2 or klynas is set.
      if (c.dfUnit) v = std::max(v, 1.0);
      if (c.wxStation) v = std::max(v, 5.0);
      if (c.gpsPort2 || c.klynas) v = std::max(v, 5.0);
      c.devPeriod = v;
    }
  }
  std::string r = basic::RTrim(basic::LTrim(Prompt(
      st, "Enter transmit period for your GPS/WX/DF packet in secs (" + basic::Str(static_cast<float>(tx.MovePer)) + ") ",
      10)));
  if (!r.empty()) {
    // A reply that is no number counts as 0 and becomes 10 here, whereas the refresh period above
    // ignores it. PosPer is half the period in whole seconds: 25 gives 12.
    tx.MovePer = std::max(10.0, Val(r));
    tx.PosNext = st.Timer();
    tx.PosPer = basic::Int(tx.MovePer / 2);
  }
}

void QrtToggle(Station& st) {
  st.core.qrt = !st.core.qrt;
  StatusLine2(st);
}

bool InstantFix(Station& st) {
  auto& c = st.cfg;
  // A time this far back makes the reading overdue for HspStep. The result is true only when the
  // second port was read at once; with HSP the fix comes later, if at all.
  st.core.lastFix = -1e9;
  if (c.gpsPort2 && st.core.port2Com) {
    NmeaFix(st);
    return true;
  }
  if (c.hsp) HspStep(st);
  return false;
}

// Meant to be called repeatedly: one call drops DTR when the period has run out, later ones watch
// the time. If Nmea has not raised the lines within 2.2 seconds, that is done here, and lastFix is
// set so that the next try waits a full devPeriod.
void HspStep(Station& st) {
  int n = st.core.tncCom;
  if (!n) return;
  auto& port = st.plat.com(n);
  int mcr = port.ModemControl();
  double now = st.Timer();
  auto& core = st.core;
  if (std::fabs(now - core.lastFix) > st.cfg.devPeriod && mcr != 0 && (mcr & 1)) {
    StatusBox(st, " Toggling for NMEA...", 10);
    port.SetModemControl(mcr & 0xFE);  // DTR off: the GPS talks on the shared line
    core.hspSince = now;
    mcr = port.ModemControl();
  }
  if (!(mcr & 1) && std::fabs(now - core.hspSince) > 2.2) {
    StatusBox(st, " HSP PORT TIME OUT...", 10);
    port.SetModemControl(mcr | 3);
    core.lastFix = now;
  }
}

void NmeaFix(Station& st) {
  int n = st.core.port2Com;
  if (!n) return;
  auto& port = st.plat.com(n);
  StatusBox(st, " Getting NMEA fix... ", 10);
  // Old sentences are dropped so that the fix is a recent one.
  while (st.plat.ComWaiting(n) > 500) port.Read(250);
  // Must be cleared before the loop, which ends as soon as NmeaSentence or the RMC step below sets
  // it.
  st.core.fixTaken = false;
  double start = st.Timer();
  std::string pend;
  for (;;) {
    double now = st.Timer();
    if (st.core.fixTaken || std::fabs(now - start) > 3) break;
    size_t cr = pend.find('\r');
    if (cr == std::string::npos) {
      // With no whole sentence pending and fewer than 40 bytes waiting, the reading ends rather
      // than holding up the station.
      if (st.plat.ComWaiting(n) < 40) break;
      pend += port.Read(st.plat.ComWaiting(n));
      continue;
    }
    std::string sentence = pend.substr(0, cr);
    pend.erase(0, cr + 1);
    // Sentences are split at the carriage return, so the line feed behind it starts the next piece
    // and is dropped.
    if (!sentence.empty() && static_cast<unsigned char>(sentence[0]) < 32) sentence.erase(0, 1);
    st.tbl.PIdx = 0;
    decode::PosResult r = NmeaSentence(st, sentence, std::string(OwnCall(st)));
    // Only an RMC comes back as a record to store; a position completed by its VTG was already
    // applied inside NmeaSentence.
    if (r.accepted()) {
      st.core.fixTaken = true;
      lists::PositUpdate(st, r.entry, *r.NewPos);
    }
  }
  // Set after a fruitless reading too, so a silent receiver counts as just read.
  st.core.lastFix = st.Timer();
}

}  // namespace zova::gps
