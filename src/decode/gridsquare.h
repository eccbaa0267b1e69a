// Maidenhead grid-square locators in received reports, and the national grid reference of
// Great Britain that the cursor readout shows on its fourth row.
//
// A locator report places a station in its square (four characters) or subsquare (six);
// stations sharing a square are spread by a small offset taken from their callsign so that
// their symbols do not cover each other. GridReport (the receive routine's grid branch) is
// declared with the other decoders in decode/decoders.h, OwnLocator there too.
#pragma once
#include <string>

namespace zova {

struct Station;

// What a locator gave.
struct GridFix {
  bool valid = false;   // a position was made (pos is not empty)
  float lat = 0;        // decimal degrees, north positive
  float lon = 0;        // decimal degrees, WEST positive
  std::string pos;      // "/" + latitude text + "/" + longitude text, decimals blanked; "" when invalid
  int precision = 128;  // 128: a square (four characters); 8: a subsquare (six)
  std::string symCmt;   // symbol code and comment: "?" + ... (six), "q" + ... (four), "c" when invalid
};

// Reads the locator that starts at text column k + 2 (columns are 1-based; column k + 1 is the
// "[" or the character before the locator). The six-character form applies when column k + 8
// is "]" or the grid reception mode is on, else the four-character form. call10 is the
// station's callsign field, whose first four characters give the spread. A text too short to
// hold the locator gives no position.
GridFix parseGdSq(Station& st, const std::string& text, int k, const std::string& call10);

// The national grid reference of a position (longitude WEST positive): the two letters of the
// 100 km square, then the easting and northing within it in hectometres, as "TQ 306 806".
// Empty outside 49..60 north and 2 east..8 west.
std::string NgrText(float lonWest, float lat);
// Row 4 of the cursor readout: " NGR " + the reference in a colour-11 box, or 15 blanks and
// the position readout's colour-12 box again when the point lies outside Great Britain's grid.
void NgrReadout(Station& st, float lonWest, float lat);

}  // namespace zova
