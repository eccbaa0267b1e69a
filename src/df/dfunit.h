// The DF unit: a Doppler DF unit's relative bearings (one number a line), or the second
// design's direction characters (16 directions of 22.5 degrees), on the second port or on
// the TNC port when the unit signals through its DSR line; the samples of one reading
// averaged into a true bearing with hits and quality, written into the own record and shown.
#pragma once
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::df {

// The samples of one reading as a sum of unit vectors (mathematical angles) and a count.
struct DfSums {
  double S = 0, C = 0;
  int n = 0;
};
// One Doppler sample line: a relative bearing in whole degrees 0..360, perhaps with blanks
// around it. Anything else is noise and skipped, as is "no signal" (361 and more, 999).
void AddDopplerSample(DfSums& sums, std::string_view line);
// One character of the second design: "@".."O" and "`".."o" are directions, others skipped.
void AddDirectionChar(DfSums& sums, char c);

// The reading: true bearing (1..360; 0 is kept for the omni report), hits 0..8, quality 0..8
// and the result text bearing/hits-0-quality ("120/407"). None without samples.
struct DfFix {
  bool ok = false;
  int bearing = 0, hits = 0, quality = 0;
  std::string text;
};
// Hits = INT(n x hitsFactor / dfRate), at most 8 (the Doppler unit counts 4 to the expected
// samples, the second design 1); heading: the vehicle heading the relative bearings are
// added to.
DfFix DfResult(const DfSums& sums, int hitsFactor, int dfRate, double heading);
// The true bearing of a mean relative bearing b (degrees) at a heading: INT(b) + heading,
// less a turn above 360, and 1 for 0.
int TrueBearing(double b, double heading);

// The trailing text of each design's DF fields.
inline constexpr const char* kDopplerTrailer = "/DSInc DF";
inline constexpr const char* kDirectionTrailer = "/16DIR DF";
// The samples expected per reading period (the configuration's, else 3).
int DfRate(const Station& st);

// DfPoll: one reading of the DF unit on COM port `com` into a copy of the own record. A
// flooded port is emptied to below 254 characters first; with fewer than 8 waiting the
// reading waits a second for the rest. Without a vehicle heading the reading is refused with
// a beep and "No Vehicle Heading. DF fix IGNORED." (the samples stay). Returns true with the
// new own record in `own` when a bearing resulted; it is then shown on row 1, and with a
// trigger above the threshold the own report is made due at once.
bool DfPoll(Station& st, int trigger, int com, Rec80& own);

// The main loop's DF step: the DF unit on the second port read every device period when
// characters wait; else, with the DSR-signalled unit, a reading when the TNC port's DSR line
// goes low (after 4 s for the unit to send). A bearing is applied to the own entry.
// Returns true when it read.
bool DfUnitStep(Station& st);

}  // namespace zova::df
