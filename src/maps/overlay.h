// Two overlays drawn over the present map without redrawing it: the lines of the grid-square
// locator system with the cursor's locator, and four range rings round the centre with the
// bearing and distance from the centre to the cursor.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::maps {

// Field lines (range 600 and above) or square lines over the map, and " Grid-SQ " with the
// cursor's locator on text row 4. Returns the locator.
std::string GridOverlay(Station& st);
// Rings at about 1, 3/4, 1/2 and 1/4 of the range round the centre, a dotted line to the
// cursor, " B/R " with the bearing and distance on text row 4, and from range 1024 on the
// initial great-circle direction towards the cursor.
void RangeRings(Station& st);

}  // namespace zova::maps
