// Positions as text and the great-circle helpers the whole station shares: decimal degrees
// (latitude north positive, longitude WEST positive) to the DDMM.mm / DDDMM.mm texts of the
// records and back, and distance and bearing between two positions.
#pragma once
#include <string>

#include "core/record.h"

namespace zova::geo {

struct LatLonText {
  std::string lat;  // 8 characters: DDMM.mm + "N" or "S"
  std::string lon;  // 9 characters: DDDMM.mm + "W" or "E"
};
// The record texts of a position. Minutes are cut, not rounded; few digits leave blanks.
LatLonText FmtLatLon(float lat, float lon);

struct DistBearing {
  float nm = 0;       // distance in nautical miles
  float bearing = 0;  // degrees true from point 1 to point 2
};
// Great-circle distance and bearing from (lat1, lon1) to (lat2, lon2), longitudes west positive.
DistBearing GcDist(float lat1, float lon1, float lat2, float lon2);

// The numbers of a stored record: type (column 18), symbol code (column 44), latitude
// (north positive) and longitude (WEST positive) in decimal degrees, single precision.
struct RecPosition {
  char type = ' ';
  char symbol = ' ';
  float lat = 0;
  float lon = 0;
};

RecPosition RecLatLon(const Rec80& rec);

}  // namespace zova::geo
