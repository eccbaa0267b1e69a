// The street position file: the newest stations with a position, for a street-map program
// that reads "STREETS.GPS". Written to "temp.pos" first and then copied over, so the map
// program never reads a half-written file.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::gps {

// One line of the file: latitude and east-positive longitude in print zones of 14
// columns, then " Type" + symbol + " " + the first 9 characters of the record.
std::string StreetLine(float lat, float lonWest, char symbol, const std::string& name9);
// Writes the file (a moved station is street-logged through the position-update hook).
void StreetLog(Station& st);
// Main loop: with the street log on, the file is written again every device period.
void StreetLogStep(Station& st);

}  // namespace zova::gps
