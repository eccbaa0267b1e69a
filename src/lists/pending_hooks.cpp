// The map and output steps of a position update. The unit drawing draws the station over at
// its old place (a blue trace) and at its new one; the autotrack test and the street log are
// handled by later parts of the program, and until they exist they do nothing.
#include "lists/update_hooks.h"

#include "symbols/units.h"

namespace zova {

void EraseUnit(Station& st, int idx) { DrawUnitEntry(st, idx, 2); }
void DrawUnit(Station& st, int idx) { DrawUnitEntry(st, idx, 1); }

}  // namespace zova
