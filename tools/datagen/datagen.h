// datagen: writes the station's three reference tables from public data: the NWS station
// positions ("SYSTEM\NWSposns.dat") from a weather-location database, the callsign-prefix
// table ("SYSTEM\DXcalls.dat") from a country file, and the CAP grid charts
// ("SYSTEM\CAPGRID.dat") from the sectional-chart extents. Everything here is free of
// I/O: texts in, the lines of the file out, so the unit tests run it on small fixtures.
// Bad input throws std::runtime_error with a message that names the place.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datagen {

// ---- a small XML reader (elements, attributes, text, entities; no validation) ----

struct XmlNode {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::string text;  // the node's own character data, entities decoded
  std::vector<XmlNode> children;

  const XmlNode* Child(std::string_view childName) const;
  // The trimmed text of the first child of that name, "" when there is none.
  std::string ChildText(std::string_view childName) const;
};

// The document's root element.
XmlNode ParseXml(std::string_view document);

// ---- weather observation stations ----

struct WeatherStation {
  std::string code;     // four-character ICAO identifier
  std::string name;     // as the database spells it (UTF-8)
  std::string country;  // ISO 3166 code of the enclosing country ("US")
  std::string state;    // name of the enclosing state or province, "" when none
  double lat = 0;       // degrees, north positive
  double lon = 0;       // degrees, EAST positive, as the database has it
};

// Every <location> with a code and coordinates, in document order.
std::vector<WeatherStation> ReadLocations(const XmlNode& root);

// Plain ASCII for a UTF-8 text: accented Latin letters lose their accents, typographic
// quotes and dashes become their ASCII forms, anything else becomes "?".
std::string AsciiText(std::string_view utf8);

// The two-letter postal abbreviation of a US state or Canadian province ("" if unknown).
std::string PostalCode(std::string_view country, std::string_view state);

// The lines of "SYSTEM\NWSposns.dat": the stations north of the equator and west of
// Greenwich, one a line, sorted by identifier: columns 1-5 the identifier and a space,
// 8-11 the latitude DDMM, 13-17 the longitude DDDMM west, 20 on the name and place.
std::vector<std::string> NwsPosnsLines(const std::vector<WeatherStation>& stations);

// ---- the callsign-prefix table ----

struct CtyEntity {
  std::string name;
  std::string primary;  // the entity's main prefix as the file gives it ("KH6", "*TA1", "3D2/c")
  double lat = 0;       // degrees, north positive
  double lon = 0;       // degrees, WEST positive, as the country file has it
};

struct CtyPrefix {
  std::string prefix;  // upper case, without the zone and position overrides
  int entity = 0;      // index into CtyData::entities
  double lat = 0, lon = 0;  // the entity's position, or the prefix's own override
};

struct CtyData {
  std::vector<CtyEntity> entities;
  std::vector<CtyPrefix> prefixes;  // file order; whole-callsign entries ("=...") left out
};

// Reads a country file in the CTY.DAT layout.
CtyData ReadCty(std::string_view text);

// Whole degrees as the table holds them: rounded to the nearest degree, except that a place
// within half a degree of the equator or the Greenwich meridian is written as 1 (or -1) on
// its own side, because the lookup takes a latitude or longitude of 0 for "not found".
int WholeDegrees(double degrees);

// The callsign-prefix key a spotted callsign is looked up with: "#" + digit for a United
// States call area, "*" + digit for a Canadian one, else the callsign itself (upper case).
std::string DxKey(std::string_view callsign);

// The lines of "SYSTEM\DXcalls.dat" ("PREFIX,LAT,LON", longitude west positive), at most
// capacity of them including the closing "END,0,0": first the ten United States and ten
// Canadian call areas, whose centres are the mean positions of the weather stations of
// their states and provinces; then the prefixes in ascending byte order, chosen so that
// the table's lookup (the last entry not greater than the key) finds the right country
// for as many calls as the room allows (each three-character beginning weighted by the
// active calls that start with it), every entity keeping the range of its main prefix.
std::vector<std::string> DxCallsLines(const CtyData& cty, const std::vector<WeatherStation>& stations,
                                      const std::vector<std::string>& activeCalls, int capacity = 450);

// The share of the active calls (those not turned into call-area keys, whose entity the
// country file knows) that the table places at their own entity's position, for the
// generator's report.
double DxPlacedShare(const std::vector<std::string>& lines, const CtyData& cty,
                     const std::vector<std::string>& activeCalls);

// The callsigns of a list of active calls (one a line, "#" comments), as MASTER.SCP has them.
std::vector<std::string> ReadCallList(std::string_view text);

// The table lookup the station does: the last entry (of lines as DxCallsLines writes them,
// up to "END") whose prefix, compared over its own length, is not greater than the key.
// Returns false when no entry qualifies or the position found has a zero in it.
bool DxLookup(const std::vector<std::string>& lines, std::string_view key, int& lat, int& lon);

// ---- the CAP grid charts ----

struct Chart {
  std::string id;    // three-letter identifier
  std::string name;  // the chart's name
  double north = 0, south = 0, west = 0, east = 0;  // edges, degrees; longitudes WEST positive
};

// Reads the facts file: "id name... north south west east" per chart, "#" comments.
std::vector<Chart> ReadCharts(std::string_view text);

// The 24-character records of "SYSTEM\CAPGRID.dat" in the facts' order: columns 1-3 the
// identifier (Albuquerque is written "ALB", the name the station's table check uses),
// 8-12 the north edge, 14-18 the east edge in degrees west, 20-21 the columns and 23-24
// the rows of quarter-degree cells.
std::vector<std::string> CapGridLines(const std::vector<Chart>& charts);

}  // namespace datagen
