// National Weather Service data: the observation stations of the area around the map cursor
// placed as "W" stations from "SYSTEM\NWSposns.dat", and their surface observations read from
// a text file ("NWSDATA.TXT") into their records.
//
// The position file has a station a line: columns 1-5 the identifier, 8-11 the latitude
// DDMM, 13-17 the longitude DDDMM (west positive, no hemisphere), 20 on the name. An
// observation line has the station in columns 1-4, the report kind in 5-7, the time HHMM in
// 8-11 and the report text from 13, in which one group reads sea-level pressure (the last
// three digits of tenths of millibars) / temperature / dew point (F) / wind (direction in
// tens of degrees, two digits of speed) / altimeter: 133/63/53/2010/995.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::wx {

// One line of the position file, or none when its figures are not there or not a position.
struct NwsSite {
  std::string id;          // columns 1-5
  std::string lat, lon;    // the DDMM and DDDMM digits as they stand
  float latDeg = 0, lonDeg = 0;  // degrees (longitude west positive)
  std::string name;        // from column 20, printable characters only
};
std::optional<NwsSite> ReadNwsSite(std::string_view line);

// The area NwsLoad takes stations from: the cursor position +- Range / 60 degrees of
// latitude and Range / (60 cos CenLat) of longitude, all in degrees (west positive).
struct NwsArea {
  float north = 0, south = 0, west = 0, east = 0;
  bool Holds(float lat, float lon) const { return lat > south && lat < north && lon > east && lon < west; }
};
NwsArea NwsAreaOf(const Station& st);

// The P-List record of a site: identifier, receive stamp, "*" + Stamp + "/", the position
// with the symbol "W", and " NWS in " + the name.
Rec80 NwsRecord(const Station& st, const NwsSite& site);

// GetNWSsites: with the map range held to 32..256 miles, adds every station of the position
// file inside the area that is not in the P-List yet, with its L-List entry, and stops when
// the P-List is full (the stations heard on the air are kept). Returns the number added, or
// -1 when the file could not be read.
int NwsLoad(Station& st);

// The block an observation's report text gives from column 45:
// direction/speed/T temperature/D dew point/B pressure/NWS data, or "NWS Wx garbled..." when
// no group of that shape is there or its figures cannot be true.
std::string NwsBlock(std::string_view report);

// LoadWXfile: asks for the file, then gives each "W" station of the P-List the last
// observation the file has for it (time in columns 21-24, the block from 45) and its L-List
// entry the report text. Returns the number of observations taken, -1 when the file could
// not be read.
int NwsParse(Station& st);

}  // namespace zova::wx
