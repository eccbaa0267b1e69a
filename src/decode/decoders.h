// The report decoders the receive routine hands packets to. Each takes the split packet
// (decode/packet.h) and returns what it found; none fails: what it does not recognise stays
// L-List text. A decoder that turns the packet into another returns the new packet and the
// routine goes on with that. NMEA and ARNAV input are gps's (gps/nmea.h, gps/arnav.h),
// messages messaging's (messaging/receive.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "decode/packet.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::decode {

// The weather alarm test's results (the test itself is wx's, run by the receive routine on
// weather reports; the decoders here leave kWxAlarmNone).
inline constexpr int kWxAlarm = 12;
inline constexpr int kWxAlarmNone = 0;

// What a position decoder made of a packet.
struct PosResult {
  // The candidate record in the P-List layout, for PositUpdate on P-List entry `entry` (the
  // station it was registered as); none when the packet gave no position.
  std::optional<Rec80> NewPos;
  int entry = -1;
  bool storeText = false;  // the L-List takes latestText instead of the information field
  std::string latestText;
  int alarm = kWxAlarmNone;  // the weather alarm test's result (kWxAlarm raises the alarm)
  bool tryGrid = false;    // no position in text form, but it may be a grid-square report
  std::string morse;       // a text the CW option sounds for this report (the caller sends it)

  bool accepted() const { return NewPos.has_value(); }
};

// Position reports in text form (timed, untimed, objects). Registers the station. latest:
// the L-List entry of the station the packet came from (-1 for none); for a relayed object
// that is the relaying station.
PosResult PosRpt(Station& st, const Packet& p, int latest);
// Registers a decoded position: finds or adds the P-List entry of NewPos's callsign field
// (which becomes the result's entry) and takes the weather alarm; L-List entry `latest` gets
// its time refreshed when it ends in the same comment, and keeps the comment when it is new.
// comment: the comment with its prefix (what the L-List keeps of a new station); tail: how
// many of its last characters came from the packet.
PosResult PosSeen(Station& st, const Rec80& NewPos, std::string_view comment, size_t tail, int latest, int alarm);
// An object relayed by another station (primary symbol table) as a packet of the object
// itself, under its name, with "<" + the last three characters of the relaying callsign + ">"
// where columns 76-80 of its record will be; none for any other packet.
std::optional<Packet> ObjRelay(const Packet& p);
// A "ZOVA DE" position line without a packet header as an ordinary monitored line.
std::string DeLine(std::string_view line);
// The area query "?ZOVA?" (query: the text from the "?ZOVA?" on): schedules this station's
// replies when it lies in the area asked about; spread 0 leaves out the random delay.
void AreaQuery(Station& st, std::string_view query, int spread);
// Grid-square locator reports. Registers the station; latest as for PosRpt.
PosResult GridReport(Station& st, const Packet& p, int latest);
// A compressed report as a timed position report with the same header and the receive time;
// none when the packet has no header colon.
std::optional<Packet> Czova(Station& st, const Packet& p);

}  // namespace zova::decode
