// What a position update asks of the map and the outputs beside the station lists: the
// station's symbol drawn over at its old place and drawn at its new one, the autotrack test
// that keeps a tracked station on the map, and the street position file. PositUpdate calls
// these; the unit drawing, the track command and the street log provide them.
#pragma once

namespace zova {

struct Station;

// Draws P-List entry idx as its previous position (the trace left where it was).
void EraseUnit(Station& st, int idx);
// Draws P-List entry idx at its new position.
void DrawUnit(Station& st, int idx);
// Keeps the tracked station (TrackIdx = PIdx), or any station when moved is set on entry,
// on the map; moved says on return whether the map centre moved (the caller redraws).
void AutoTrack(Station& st, bool& moved, float lat, float lon);
// Writes the street position file.
void StreetLog(Station& st);

}  // namespace zova
