// The power/height/gain/directivity group: the four digits from the operator's answers, the
// group written into a record ("PHG" + digits, or "DFS" + digits for the signal strength of
// an omni DF report), the INPUTS PwrHtGain entry, and the PHG circle plot over the map.
#pragma once
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::df {

// The answers as typed, "" where the operator kept the default. Mode non-zero: power in
// watts (10): INT(sqrt(watts)); mode 0: the signal strength 0..9 (0). Then the height above
// average terrain in feet (20): INT(log2(feet / 10) + 0.5); the gain in dB (3); the
// direction of the best horizon in degrees (0 = omni): INT(degrees / 45 + 0.5), beyond 360
// less the whole turns. Each digit held within 0..9; an answer that is not a number keeps
// the default.
struct PhgAnswers {
  std::string first, height, gain, direction;
};
std::string PhgDigits(int mode, const PhgAnswers& a);

// The group into a record: columns 45-52 become "PHG" (mode non-zero) or "DFS" + the digits
// + "/". A record whose columns 45-47 hold "PHG" or "DFS", or whose column 48 is "/", keeps
// its columns 53 onward; any other has its text from column 45 moved to column 53 first. An
// area object (symbol "l") carries its shape there and is left as it is.
void ApplyPhg(Rec80& rec, int mode, std::string_view digits);

// PhgEntry: the four questions, then the group into rec.
void PhgEntry(Station& st, int mode, Rec80& rec);
// INPUTS PwrHtGain: PhgEntry on the own record, which is then redrawn and reported.
void OwnPhgEntry(Station& st);

// PLOTS PwrHtGn: every unit's coverage circle drawn over the map (DFS groups left out after
// a DF-strength plot).
void PhgPlot(Station& st);

}  // namespace zova::df
