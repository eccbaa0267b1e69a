// Typed bearings: what the operator types for a DF bearing or the vehicle heading (relative
// to the heading, magnetic, or true) made into a 3-digit true bearing; the INPUTS Heading
// and DF entries and the object editor's DF entry; the DF fields they write into a record.
#pragma once
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::df {

// A typed bearing in whole degrees, 0..360 (0 is the omni report, 360 north).
struct Bearing {
  enum Kind { Ok, NotABearing, NoHeading };
  Kind kind = NotABearing;
  int degrees = 0;
};
// The bearing a typed text gives: a number, then "R" (relative: added to the vehicle
// heading, which must not be 0) or "M" (magnetic: the magnetic variation added, west
// negative) or nothing (true). The number is taken in whole degrees and must lie within
// -360..720; the sum is brought into 0..360 by whole turns. Anything else (no number, more
// than one letter after it, "999R") is no bearing.
Bearing ParseBearing(std::string_view text, float heading, double magVar);
// The last 3 characters of "000" + the number: "045", "360".
std::string BearingText(int degrees);
// BrgConvert: the 3-digit true bearing of a typed text, "000" when it gives none. A
// relative bearing without a vehicle heading beeps and says so.
std::string BrgConvert(Station& st, std::string_view text);

// The DF fields from column 52 of a record: "/" + bearing + "/" + report number + the
// trailing text (17 characters for a 9-character trailer), and the DF symbol in column 44.
// A record that was no DF report yet loses its old comment after them; a DF report keeps
// what stands after them (its frequency).
void PutDfFields(Rec80& rec, std::string_view fields);

// HdgEntry, INPUTS Heading: "Your Vehicle heading (End with M for magnetic)"; the bearing
// goes into the own course field (columns 45-47) and becomes the vehicle heading. An empty
// reply, or one that is no bearing, changes nothing.
void HdgEntry(Station& st);

// DfEntry: the typed DF report into rec. "0" is the omni report (the signal-strength
// entry, then "/       /" in columns 52-60); a bearing asks for its quality and writes
// "/" + bearing + "/90" + quality + "/BRG/QAL/". For the own record (own) it then asks
// whether the report is permanent or temporary (3 hours) and switches weather reporting off;
// for both it asks for the frequency (" on " + answer from column 70). Returns true when a
// report was written.
bool DfEntry(Station& st, Rec80& rec, bool own);
// INPUTS DF: DfEntry on the own record; a written report is redrawn and sent now, and at
// the short interval for the next few reports.
void OwnDfEntry(Station& st);
// The object editor's DF entry (the station's dfEntry hook).
void ObjectDfEntry(Station& st, Rec80& rec);

// A one-key question on the prompt line (the prompt shown as it stands); the key upper-cased,
// "" for Enter or an extended key.
std::string AskKey(Station& st, std::string_view prompt);

// The own reports a typed DF report goes out in before the intervals grow again.
inline constexpr int kDfBurst = 5;

}  // namespace zova::df
