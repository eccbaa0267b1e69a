// The report decoders the receive routine hands packets to. Each takes the line as the
// routine has it (c is the 1-based column of the ":" that ends the header) and never fails:
// what it does not recognise stays L-List text. NMEA and ARNAV input are gps's
// (gps/nmea.h, gps/arnav.h), messages messaging's (messaging/receive.h).
#pragma once
#include <string>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::decode {

// The weather alarm test's results (the test itself is wx's, run by the receive routine on
// weather reports; the decoders here leave kWxAlarmNone).
inline constexpr int kWxAlarm = 12;
inline constexpr int kWxAlarmNone = 0;

// What the position decoder made of a packet.
struct PosResult {
  bool accepted = false;   // NewPos holds a record for PositUpdate
  bool storeText = false;  // the L-List takes latestText instead of the information field
  std::string latestText;
  int alarm = kWxAlarmNone;  // the weather alarm test's result (kWxAlarm raises the alarm)
  bool tryGrid = false;    // no position in text form, but it may be a grid-square report
  std::string morse;       // a text the CW option sounds for this report (the caller sends it)
};

// Position reports in text form (timed, untimed, objects). Registers the station.
PosResult PosRpt(Station& st, const std::string& line, int c);
// Registers a decoded position (NewPos is set): the P-List entry, the alarm, the L-List time.
// prefix: the comment prefix; a: the anchor column; z: the comment offset from it.
PosResult PosSeen(Station& st, const std::string& line, const std::string& prefix, const std::string& call10,
                  int a, int z, int alarm);
// An object relayed by another station becomes a packet of the object itself: line, c and
// the callsign field (10 characters) are rewritten; returns true when it did so.
bool ObjRelay(Station& st, std::string& line, int srcLen, int& c, std::string& call10);
// A "ZOVA DE" position line without a packet header becomes an ordinary packet.
void DeLine(Station& st, std::string& line);
// The area query "?ZOVA?": schedules this station's replies.
void AreaQuery(Station& st, const std::string& line, int c, int spread);
// Grid-square locator reports.
PosResult GridReport(Station& st, const std::string& line, int c);
// Compressed reports: returns the line rewritten as a timed position report with the same
// header (the caller goes on with it), or "" when it is not converted.
std::string Czova(Station& st, const std::string& dest6, const std::string& line);

}  // namespace zova::decode
