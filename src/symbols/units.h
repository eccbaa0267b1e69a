// Unit drawing: one station of the P-List on the map page. DrwUnit picks the colour from the
// record's kind, age and comment, hides what the restricted display leaves out, moves a
// moving station on by dead reckoning, lifts aircraft in the tilted view, and draws the
// symbol, the course line, a DF bearing line, the call label and the PHG or DF-strength
// circle. Beside it: the loop over every entry for the map redraw, one entry for a position
// update, and the hooked station highlighted.
#pragma once
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::symbols {

// The fields of a record after its symbol (also read by the PHG tools).
struct UnitExtras {
  bool pair = false;     // column 48 is "/", "@" or "1": course and speed stand in 45-51
  float course = 0;      // degrees (0 without a pair, or when the field holds "%")
  float speed = 0;       // knots; 1000 more when column 48 is "1"
  int commentCol = 45;   // 53 after a pair
  std::string phg;       // seven characters: "PHG" or "DFS" + four digits
  std::string bearing;   // the DF symbol's bearing text (columns 53-55), else empty
  std::string reportNo;  // the DF symbol's report number (columns 57-59), else empty
};
UnitExtras ReadExtras(const Rec80& rec);

// Hours since the record's receive time (columns 11-16) by the current Stamp, with the
// zone corrections of records marked local or zulu; across a month end the days of the
// month before are added; held within 0..48.
float ReportAge(Station& st, const Rec80& rec);

// The colour of a unit before the hilite and dead reckoning: by kind (and "raw" DF data),
// mode 2's blue, DX mode's red for a new report, weather blue or the weather alarm's red,
// "WIDE-R" green, "CZAR" red, and grey for a faded report older than 2 hours.
int UnitColour(Station& st, const Rec80& rec, int mode, float age);

// The class test of a display filter: "DoW" weather symbols, "DoM" mobile symbols, any other
// filter the one symbol it names.
bool FilterMatch(std::string_view filter, char symbol);

// The point d nautical miles along bearing b (degrees) from (lat, lon), on the flat view
// (longitudes scaled by the cosine of the map centre's latitude; longitude west positive).
struct GeoPoint {
  float lat = 0, lon = 0;
};
GeoPoint OffsetStep(const Station& st, float lat, float lon, float nm, float bearing);

// The coverage of a PHG or DFS group: power (W), height (ft), gain (factor), directivity
// (degrees, 0 = omni) and range (miles). In the DF-strength plot a DFS group's power is
// 10 / (strength squared), so weaker signals give wider circles.
struct PhgCoverage {
  float P = 0, H = 0, G = 0, D = 0, R = 0;
};
PhgCoverage PhgRange(std::string_view phg, bool strengthPlot);

// Draws one unit.
//  hilite: non-zero draws it in colour 11 after erasing the last drawn course line; on
//          return it holds the PHG range in miles while PHG plotting is on.
//  mark:   the entry's mark flag. filter: "", "DoW", "DoM", "DoL" or one symbol code.
//  strength: 0..9, the DF-strength plot's signal strength.
//  mode:   0 normal, 1 a new report, 2 the previous position of a station that reported
//          (drawn over in blue, which leaves a trace).
//  entry:  the P-List index the record comes from (0 = own station), -1 when none.
void DrwUnit(Station& st, float& hilite, const Rec80& rec, float& mark, std::string_view filter,
             float strength, int mode, int entry = -1);

// P-List entry idx with the map's current filter, not highlighted.
void DrawUnitEntry(Station& st, int idx, int mode);
// The hooked station, highlighted.
void DrawHookedUnit(Station& st, int idx);
// Every P-List entry, own station first: the last step of a map redraw.
void DrawAllUnits(Station& st);

// The map steps of a position update: P-List entry idx drawn over at its previous position
// (the blue trace left where it was), and drawn at its new one.
void EraseUnit(Station& st, int idx);
void DrawUnit(Station& st, int idx);

}  // namespace zova::symbols
