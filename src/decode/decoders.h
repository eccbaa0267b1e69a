// The decoders the receive routine hands packets to. Each takes the line as the routine
// has it (c is the 1-based column of the ":" that ends the header) and never fails: what
// it does not recognise stays L-List text.
#pragma once
#include <string>

#include "core/record.h"

namespace zova {

struct Station;

// What the position decoder made of a packet.
struct PosResult {
  bool accepted = false;   // NewPos holds a record for PositUpdate
  bool storeText = false;  // the L-List takes latestText instead of the information field
  std::string latestText;
  int alarm = 0;           // the weather alarm test's result (12 = alarm)
  bool tryGrid = false;    // no position in text form, but it may be a grid-square report
};

// Position reports in text form (timed, untimed, objects). Registers the station.
PosResult PosRpt(Station& st, const std::string& line, int c);
// Registers a decoded position (NewPos is set): the P-List entry, the alarm, the L-List time.
// prefix: the comment prefix; a: the anchor column; z: the comment offset from it.
PosResult PosSeen(Station& st, const std::string& line, const std::string& prefix, const std::string& call10,
                  int a, int z, int alarm);
// The weather alarm test on a candidate record: 12 when it raises the alarm.
int WxAlarmTest(Station& st, const Rec80& rec);
// Refreshes the own weather display (the own report came back).
void OwnWxDisplay(Station& st);
// An object relayed by another station becomes a packet of the object itself: line, c and
// the callsign field (10 characters) are rewritten; returns true when it did so.
bool ObjRelay(Station& st, std::string& line, int srcLen, int& c, std::string& call10);
// A "ZOVA DE" position line without a packet header becomes an ordinary packet.
void DeLine(Station& st, std::string& line);
// The area query "?ZOVA?": schedules this station's replies.
void AreaQuery(Station& st, const std::string& line, int c, int spread);
// Grid-square locator reports.
PosResult GridReport(Station& st, const std::string& line, int c);
// Remote weather reports.
void RemoteWx(Station& st, const std::string& line, int c);
// Messages, acknowledgements and bulletins addressed by information column 10 ":".
void RxMessage(Station& st, const std::string& line, int c);
// NMEA sentences: the own GPS (call10 = own callsign) or another station's raw beacon.
PosResult NmeaSentence(Station& st, const std::string& sentence, const std::string& call10);
// A beacon of NMEA-like fields ("," or "." at information column 7).
void NmeaFieldBeacon(Station& st, std::string& line, int c);
// The ARNAV navigation device's records; returns the decoded report, "" when none.
std::string ArnavRead(Station& st, std::string& line);
// Compressed reports: returns the line rewritten as a timed position report with the same
// header (the caller goes on with it), or "" when it is not converted.
std::string Czova(Station& st, const std::string& dest6, const std::string& line);
// DX cluster: a spot-listing line (columns 46-47 "Z "), taken when it returns true; and the
// spot parser run on packets in DX mode.
bool DxShow(Station& st, const std::string& line);
void DxSpot(Station& st, const std::string& line, int c);
// Telemetry of a station's L-List record, while the telemetry page is shown.
void ShowTelemetry(Station& st, int lIdx);
// A text sent in Morse on the speaker, when the CW option is on.
void SendMorse(Station& st, const std::string& text);
// Applies NewPos to P-List entry PIdx.
void PositUpdate(Station& st);

}  // namespace zova
