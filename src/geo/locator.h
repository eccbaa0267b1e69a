// Locators: the Maidenhead grid-square locator of a position and of the own station, and
// the national grid reference of Great Britain. Pure position arithmetic, no drawing.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::geo {

// The six-character grid-square locator of a position (longitude positive west).
std::string GridLocator(float lat, float lon);
// The own station's six-character grid locator (for the meteor-scatter and space UNPROTO);
// an own entry without a position stands where the map is centred.
std::string OwnLocator(const Station& st);
// The national grid reference of a position (longitude WEST positive): the two letters of the
// 100 km square, then the easting and northing within it in hectometres, as "TQ 306 806".
// Empty outside 49..60 north and 2 east..8 west.
std::string NgrText(float lonWest, float lat);

}  // namespace zova::geo
