// NMEA-style text from and to station records: the sentences that let a navigation display
// on the second port follow a station, and the conversion of a line of a raw NMEA text file
// into a P-List record for replay.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::gps {

// The lines NmeaOut writes for a record: a GGA, and a VTG when the record has a
// course/speed pair (empty otherwise). Time field: hhmmss + ",".
struct NmeaOutLines {
  std::string gga, vtg;
};
NmeaOutLines NmeaOutText(const std::string& record, const std::string& timeField);

// Sends P-List entry i to the navigation display on the second port (only while the
// other-device setting is on). Called when a station is hooked or stepped to and after
// every autotrack test.
void NmeaOut(Station& st, int i);

// One line of a raw NMEA file ($GPGGA, $GPVTG, $GPRMC) as a record without a callsign
// (symbol "/", course and speed in columns 45-51); "" when the line gives none.
std::string NmeaLine(Station& st, const std::string& line);

}  // namespace zova::gps
