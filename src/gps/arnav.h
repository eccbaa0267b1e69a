// The ARNAV navigation receiver on the TNC's port: a burst of short lettered records after
// an STX becomes the own position report, and a waypoint record a report of its own.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::gps {

// line: the rebuilt monitored line (own callsign + ">ZOVA:" + the device text from the STX
// on). Reads the rest of the burst from the TNC port, replaces the line by its header + the
// own report and returns the report; a waypoint record leaves its line in rx.followOn.
std::string ArnavRead(Station& st, std::string& line);

}  // namespace zova::gps
