// Maps: the map list, the four loaded map slots, the choice of map for the view, the
// projection of latitude and longitude onto the screen, and drawing a map's vectors.
#pragma once
#include <string>

namespace zova {

struct Station;

// Screen geometry of the display type: YCen, YFac and RowPx from Display and ScrRows.
void SetViewGeometry(Station& st);

// Projection (longitude positive west): x grows to the east, y to the south.
float LonToX(const Station& st, float lon);
float LatToY(const Station& st, float lat);
// 2 ^ INT(log2(r) + 0.000001): ranges from the map list are powers of two.
float RangePow2(float r);
// The range limits applied before each redraw.
void ClampRange(Station& st);

// How the map list is being read: at start-up with no view yet (the list's default becomes
// the view), at start-up with the view of the configuration, or again later (the cursor
// goes to the new default and the operator is told how to go there).
enum class MapListRead { StartNoView, StartWithView, Reread };
// Reads the map list. Returns false when the program cannot go on (the message is shown).
bool MapReadList(Station& st, MapListRead how);
// The index of the most detailed listed map that covers the view (1 when none does).
int MapChoose(const Station& st);
// Finds the entry's map in a slot or loads it into one; returns false when it failed.
bool MapFind(Station& st, int entry);
// Full redraw of the map page: choose, load, clamp, draw, cursor to the centre.
// Returns false when no map could ever be loaded (the program cannot run).
bool MapRedraw(Station& st);

}  // namespace zova
