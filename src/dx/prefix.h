// The callsign-prefix table "SYSTEM\DXcalls.dat": one "PREFIX,LAT,LON" line per entry (whole
// degrees, longitude west positive), sorted, ending "END". A spotted station without a grid
// square is placed at the position of its callsign's prefix, spread a little so that the
// stations of one country do not cover each other. The United States and Canadian calls
// are looked up by call area ("#" or "*" and the digit).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/station.h"

namespace zova::dx {

inline constexpr const char* kDxCallsFile = "SYSTEM\\DXcalls.dat";

// The entries of the table file's lines, up to "END" and at most 450, in ascending byte
// order of their prefixes. A line that is not "PREFIX,LAT,LON" with whole-number degrees in
// range is skipped.
std::vector<DxState::Call> ParseDxCalls(const std::vector<std::string>& lines);

// The table key of a callsign: "*" + the call-area digit for a Canadian call (VE, VA), "#" +
// the digit for one of the United States (AA..AG, K, N, W but not KH, NH, WH), else the
// callsign itself (its first 9 characters), upper-cased. The digit is the third character,
// or the second when the third is not one; a call without a digit there is used whole.
std::string DxKey(std::string_view call);

// The entry a key falls under: the last one, in table order, whose prefix is not greater
// than the key's characters of the same length. found is false when every prefix is greater
// or that entry begins with another character than the key.
struct PrefixFix {
  bool found = false;
  int lat = 0, lon = 0;
};
PrefixFix DxLookup(const DxState::Call* calls, int count, std::string_view key);

// The position text of whole degrees, as the P-List holds it from column 25:
// "/" + DDMM.mm + N/S + "/" + DDDMM.mm + W/E, the minutes' decimals blank ("/3600.  N/13800.  E").
// The latitude is held within 90 degrees, the longitude within 180.
std::string WholeDegreeText(int lat, int lon);

// The lines of the table file ("" lines and all, as stored); empty when it cannot be read,
// after the error trap has named it.
std::vector<std::string> ReadDxCallsFile(Station& st);
// Reads the table into the station (st.dx), at once or on the first lookup.
void LoadDxCalls(Station& st);

// The entry a key falls under in the station's table (read on the first lookup).
PrefixFix DxPrefixFix(Station& st, std::string_view key);
// The position text of a key, spread by up to 2 degrees of latitude and 3 of longitude
// (from the station's random generator), or "" when no prefix covers the key. The table is
// read on the first lookup.
std::string DxPrefix(Station& st, std::string_view key);

// alt-A: every prefix of the table printed at its position on the map on view (the table file
// is read again). Only in DX mode.
void DxAll(Station& st);

}  // namespace zova::dx
