// Maidenhead grid-square locators in received reports.
//
// A locator report places a station in its square (four characters) or subsquare (six);
// stations sharing a square are spread by a small offset taken from their callsign so that
// their symbols do not cover each other. GridReport (the receive routine's grid branch) is
// declared with the other decoders in decode/decoders.h. The locator of a position and the
// national grid reference are pure arithmetic, in geo/locator.h.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::decode {

// What a locator gave.
struct GridFix {
  bool valid = false;   // a position was made (pos is not empty)
  float lat = 0;        // decimal degrees, north positive
  float lon = 0;        // decimal degrees, WEST positive
  std::string pos;      // "/" + latitude text + "/" + longitude text, decimals blanked; "" when invalid
  int precision = 128;  // 128: a square (four characters); 8: a subsquare (six)
  std::string symCmt;   // symbol code and comment: "?" + ... (six), "q" + ... (four), "c" when invalid
  std::string square;   // the four characters of the square, upper-cased (what the CW option sounds)
};

// Reads the locator that starts at text column k + 2 (columns are 1-based; column k + 1 is the
// "[" or the character before the locator). The six-character form applies when column k + 8
// is "]" or the grid reception mode is on, else the four-character form. call10 is the
// station's callsign field, whose first four characters give the spread. A text too short to
// hold the locator gives no position.
GridFix parseGdSq(Station& st, const std::string& text, int k, const std::string& call10);

}  // namespace zova::decode
