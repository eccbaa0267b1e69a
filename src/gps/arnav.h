// The ARNAV navigation receiver on the TNC's port: a burst of short lettered records after
// an STX becomes the own position report, and a waypoint record a report of its own.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::gps {

// What a burst gave.
struct ArnavFix {
  std::string report;    // the own position report (the record from column 18 on)
  std::string line;      // the line with the device text replaced by the report
  std::string followOn;  // a waypoint's report line, to be processed as if received; "" when none
};

// line: the rebuilt monitored line (own callsign + ">ZOVA:" + the device text from the STX
// on). Reads the rest of the burst from the TNC port. A line without a ":" gives no report
// and keeps the line as it is.
ArnavFix ArnavRead(Station& st, std::string_view line);

}  // namespace zova::gps
