// NMEA input: sentences from the own GPS (on the second port, on the TNC port or through
// the HSP switch) and raw NMEA beacons of other stations become P-List candidate records.
// A GGA or GLL position is held back for a moment so that a following VTG can add course
// and speed; the held record, a record it displaced, and the timeout are applied here too.
// Also the field readers, the pseudo-differential correction, the NMEA log, the periods
// dialog and the QRT and instant-fix keys.
#pragma once
#include <optional>
#include <string>

#include "core/record.h"
#include "decode/decoders.h"
#include "decode/packet.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::gps {

// One sentence whose "$" stands at column s + 1 of line, for the station with callsign field
// call10 (10 characters); raw: it came inside another station's packet. Sets PIdx (adding the
// station when needed), RxTag and the held-record state. Returns the candidate record the
// caller applies to entry PIdx at once (RMC); none when the record is held for a VTG or
// there is none.
std::optional<Rec80> Nmea(Station& st, const std::string& line, int s, const std::string& call10, bool raw);

// Advances p (1-based) to the field after the next comma; an empty field there, a missing
// comma or a position outside 1..99 sets err.
void FindComma(Station& st, const std::string& line, int& p, bool& err);
// Reads the UTC time field after p into the time prefix ("@" + DD + HHMM + "z", or
// "*******/" when there is none); locks the clock's minutes when asked to.
void GpsTime(Station& st, const std::string& line, int& p, std::string& prefix, bool own = true);
// Reads the latitude, N/S, longitude and E/W fields after p into the 18-character position
// text DDMM.mmN/DDDMM.mmW. A field that is not a position in that form sets err.
void NmeaLatLon(Station& st, const std::string& line, int& p, std::string& text, bool& err, bool own = true);
// Pseudo-differential correction of a candidate record: the own record measures the error
// against the surveyed position, any other record is corrected by it.
void PdcCorr(Station& st, Rec80& rec);
// A GGA body sent without its "$GPGGA," address (c: the ":" column): restores the address so
// that the sentence is read as a GGA inside a packet. Returns whether it did.
bool GgaBody(std::string& line, int c);
// A course or speed field as a record carries it: three digits. Receivers that send
// "54.7" or "5" instead of "054" are read by value.
std::string CourseSpeedDigits(const std::string& field);
// The "/A=" + six digits altitude text of a height in feet.
std::string AltText(double feet);
// True when the sentence carries no checksum, or a "*hh" checksum that matches.
bool NmeaChecksumOk(const std::string& sentence);

// After each line: a displaced held record, then a held record a VTG completed.
void NmeaApplyHeld(Station& st);
// Main loop: a held record older than 2.3 s is applied without course and speed.
void NmeaHeldStep(Station& st);

// The NMEA log ("logs\NMEA" + HHMM + "." + DD) switched on or off.
void NmeaLogSwitch(Station& st, bool on);
// Writes the callsign field and the sentence to the NMEA log when it is open.
void NmeaLogLine(Station& st, const std::string& call10, const std::string& sentence);

// The periods dialog of the GPS options: the device refresh period and the transmit period
// of GPS/WX/DF packets.
void GpsPeriodsDialog(Station& st);
// F6: the own mobile is parked (its speed reads "QRT") or moving again.
void QrtToggle(Station& st);
// F8: take a GPS fix now, from the second port or through the HSP switch. Returns true when
// it read the second port (NmeaFix), after which the caller runs the periodic tick.
bool InstantFix(Station& st);

// One step of the HSP switch (GPS and TNC sharing port 1, switched with DTR).
void HspStep(Station& st);
// Reads NMEA sentences from port 2 for a fix. The caller runs the periodic tick after it, as
// the station always has after a fix.
void NmeaFix(Station& st);

// An NMEA sentence: the own GPS (call10 = the own callsign) or another station's raw
// beacon. Accepted when the result holds a record for PositUpdate on its entry; held records
// that a later sentence completed are applied before it returns.
decode::PosResult NmeaSentence(Station& st, const std::string& sentence, const std::string& call10);
// A beacon of NMEA-like fields ("," or "." at information column 7) as the packet of the GGA
// sentence it carries; none when its fields do not stand as a GGA body's do.
std::optional<decode::Packet> NmeaFieldBeacon(const decode::Packet& p);

}  // namespace zova::gps
