// NMEA output to a navigation display and NMEA file lines for replay.
#include "gps/nmeaout.h"

#include <cctype>

#include "core/basic.h"
#include "core/record.h"
#include "core/station.h"
#include "core/timing.h"
#include "gps/nmea.h"

namespace zova::gps {

using basic::Instr;
using basic::Left;
using basic::Mid;

namespace {

// Only 0 to 9 gets the leading zero; a negative or longer number passes as it is.
std::string Two(int v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); }

// Columns count from 1, and a column off the line reads as '\0', so tests on a field FindComma did
// not reach simply fail.
char Col(const std::string& s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : '\0'; }

// The three course or speed digits of the field that starts at p.
std::string Field3(const std::string& s, int p) {
  std::string f;
  for (long k = p; k >= 1 && k <= static_cast<long>(s.size()); ++k) {
    char ch = s[k - 1];
    // The star ends the field too, which keeps a checksum out of the last field's digits.
    if (ch == ',' || ch == '*') break;
    f += ch;
  }
  return CourseSpeedDigits(f);
}

}  // namespace

NmeaOutLines NmeaOutText(const std::string& record, const std::string& timeField) {
  Rec80 r(record);
  std::string rec = r.str();
  std::string alt;
  long a = Instr(rec, "/A=", 45);
  // Without altitude text from column 45 on, alt stays empty and the GGA carries an empty altitude
  // field.
  if (a > 44) alt = Mid(rec, a + 3, 6);
  NmeaOutLines out;
  // The display takes the hemisphere letters as fixed.
  out.gga = "$GPGGA," + timeField + std::string(r.cols(26, 32)) + ",N," + std::string(r.cols(35, 42)) + ",W,1,,," +
            alt + ",F,,,,\r\n";
  // Both slashes must stand around the speed digits; otherwise columns 45 to 51 are not taken as
  // course and speed, and vtg stays empty.
  if (r.col(48) == '/' && r.col(52) == '/')
    out.vtg = "$GPVTG," + std::string(r.cols(45, 47)) + ",T,,M," + std::string(r.cols(49, 51)) + ",N,,K\r\n";
  return out;
}

void NmeaOut(Station& st, int i) {
  if (!st.cfg.otherDevice || !st.core.port2Com || i < 0 || i >= kListSize) return;
  auto now = st.plat.clock().Now();
  int h = now.hour + st.cfg.timeZone;
  if (h < 0) h += 24;
  std::string timeField = Two(h) + Two(now.minute) + Two(static_cast<int>(now.second)) + ",";
  NmeaOutLines lines = NmeaOutText(st.tbl.PList[i].str(), timeField);
  auto& port = st.plat.com(st.core.port2Com);
  port.Write(lines.gga);
  if (!lines.vtg.empty()) {
    Delay(st, 0.2);
    port.Write(lines.vtg);
  }
}

std::string NmeaLine(Station& st, const std::string& line) {
  bool err = false;
  // Column 7 is the comma right after the six-character address, where the field readers start.
  int p = 7;
  std::string prefix, pos, cs, alt;
  const std::string name = Left(line, 6);
  if (name == "$GPGGA") {
    GpsTime(st, line, p, prefix, false);
    NmeaLatLon(st, line, p, pos, err, false);
    // This moves by columns, not fields, so the widths of the fields after the position decide
    // which comma FindComma meets next.
    p += 7;
    if (!err && p <= static_cast<int>(line.size())) {
      // Separate flags, so a missing altitude costs only the altitude and the position still makes
      // a record.
      bool e1 = false, e2 = false;
      FindComma(st, line, p, e1);
      int start = p;
      bool reset = e1 && p == 1;
      FindComma(st, line, p, e2);
      // p now stands one past the comma that closes the field: start 40 and p 46 give the five
      // characters 40 to 44.
      if (!reset && !e2 && p > start + 1 && start > 1) {
        double v = basic::Val(Mid(line, start, p - start - 1));
        // The field after the altitude is its unit; M is scaled to the feet AltText takes, so 100
        // becomes 328.04.
        if (std::toupper(static_cast<unsigned char>(Col(line, p))) == 'M') v *= 3.2804;
        alt = AltText(v);
      }
    }
  } else if (name == "$GPVTG") {
    FindComma(st, line, p, err);
    std::string course = Field3(line, p);
    // Steps over T, the magnetic course and M. An empty magnetic course sets skip, which is
    // ignored so that it does not reject the line.
    for (int k = 0; k < 3; ++k) {
      bool skip = false;
      FindComma(st, line, p, skip);
    }
    FindComma(st, line, p, err);
    std::string speed = Field3(line, p);
    cs = err ? "VTG/ERR" : course + "/" + speed;
  } else if (name == "$GPRMC") {
    GpsTime(st, line, p, prefix, false);
    FindComma(st, line, p, err);
    // Any status but A rejects the whole line, even when a position follows.
    if (Col(line, p) != 'A') err = true;
    NmeaLatLon(st, line, p, pos, err, false);
    // A missing speed or course only turns the pair into NUL/NUL; the position is kept.
    bool cerr = false;
    FindComma(st, line, p, cerr);
    // RMC gives speed before course, the reverse of the record: speed 022 and course 084 become
    // "084/022".
    std::string speed = Field3(line, p);
    FindComma(st, line, p, cerr);
    std::string course = Field3(line, p);
    cs = cerr ? "NUL/NUL" : course + "/" + speed;
  } else {
    return "";
  }
  if (err) return "";
  // With a position, 10 blanks, a 7-character stamp, the 8-character prefix and 18 of position put
  // the symbol in column 44 and the course in 45.
  return std::string(10, ' ') + st.tbl.RecStamp + prefix + pos + "/" + cs + alt;
}

}  // namespace zova::gps
