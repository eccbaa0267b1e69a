// Placeholders for the map and output steps of a position update. The unit drawing, the
// autotrack test and the street log are drawn and handled by later parts of the program;
// until they exist a position update changes the tables and the lists only.
#include "lists/update_hooks.h"

namespace zova {

void EraseUnit(Station&, int) {}
void DrawUnit(Station&, int) {}
void AutoTrack(Station&, bool& moved, float, float) { moved = false; }
void StreetLog(Station&) {}

}  // namespace zova
