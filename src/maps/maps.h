// Maps: the map list, the four loaded map slots, the choice of map for the view, and the
// redraw of the map page. The vectors, labels, borders and the page frame are drawn by
// maps/plot.h; the projection onto the screen is geo/projection.h.
#pragma once
#include <string>
#include <string_view>

#include "core/station.h"

namespace zova::maps {

// 2 ^ INT(log2(r) + 0.000001): ranges from the map list are powers of two.
float RangePow2(float r);
// The range limits applied before each redraw.
void ClampRange(Station& st);

// How the map list is being read: at start-up with no view yet (the list's default becomes
// the view), at start-up with the view of the configuration, or again later (the cursor
// goes to the new default and the operator is told how to go there).
enum class MapListRead { StartNoView, StartWithView, Reread };
// Reads the map list named by the configuration. Returns false when the program cannot go
// on (the message is on the screen).
bool MapReadList(Station& st, MapListRead how);
// The "Chng" entry of the MAP commands and "ChgMpLst" of the FILE menu: asks for another
// map-list extension, reads that list again and redraws the status line.
void MapListChange(Station& st);

// The index of the most detailed listed map that covers the view (1 when none does). When
// `previous` is given it receives the fitting entry before that one (1 when there is none).
int MapChoose(const Station& st, int* previous = nullptr);
// Loads the entry's map file into a slot: the next free one, else the least drawn. Returns
// false when the file could not be opened (slot 0 is then the current slot).
bool MapLoad(Station& st, int entry);
// Finds the entry's map in a slot or loads it into one; returns false when it failed.
bool MapFind(Station& st, int entry);
// Reads the text of a map file (header, vector records, labels) into a slot, stopping
// storing at the slot's limits. yFac scales the plain form's b words. Returns the records
// stored.
int ReadMapFile(std::string_view text, float yFac, MapTable::Slot& slot);
// Full redraw of the map page: choose (unless locked or kept), find or load, clamp, draw,
// cursor to the centre, units. Returns false when no map could ever be loaded (the program
// cannot run; the message is on the screen).
bool MapRedraw(Station& st);

}  // namespace zova::maps
