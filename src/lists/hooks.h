// Selecting one station to act on it: hooking it on the map (Enter on its symbol), stepping
// through the P-List with "+" and "-", the hooked commands of the LATEST-type pages, the
// selected row of a list page, finding a station by callsign or grid square, centring on a
// station or on the tracked one, and the autotrack that keeps the tracked station on the
// map. The commands that act on a hooked station through the object editor are the top
// layer's (app/listcmds.h).
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::lists {

// Shows P-List entry i as the selected station: the cursor goes to it, a ring is drawn round
// it, and its record, latest beacon, path and heard counts fill the bottom lines.
void HookShow(Station& st, int i);
// Enter on the map page: hooks (or unhooks) the station under the cursor.
void HookAtCursor(Station& st);
// "+" (step +1) and "-" (step -1): the next P-List entry, wrapping round 0..PCnt.
void HookStep(Station& st, int step);
// Enter on the LATEST, HEARD LOG or digipeater page for L-List entry i.
void LCmds(Station& st, int i);
// Centres the map on the station at PIdx (only the cursor moves when LastCmd is "G").
void GotoStation(Station& st);
// The "G" key: the tracked station, or the own one when none is tracked.
void GotoTrack(Station& st);

// Result codes of FindStation.
enum FindResult {
  kFindNone = 0,      // "STATION ... NOT FOUND!"
  kFindLatest = 1,    // on the LATEST page (2 the HEARD LOG, 3 the digipeater page)
  kFindHeard = 2,
  kFindDigis = 3,
  kFindPosits = 4,    // on the POSITS page
  kFindOnMap = 5,     // hooked and centred on the map
  kFindGrid = 6,      // the map centre is the grid square
  kFindLatestOnly = 7,  // only an L-List match, shown on the map page's bottom lines
  kFindCancelled = -1,  // an empty reply
};
// Asks "Enter CALLSIGN or [GridSquare" and looks the reply up; the list row (pages.listRow)
// and the page's first line are set for the page the result names.
int FindStation(Station& st);
// OPERATIONS Find: FindStation and then the page, map or note its result asks for.
void FindCommand(Station& st);

// The list page's selection: moves the selected row up (-1) or down (+1) within the lines
// shown; returns false when no list page is on view.
bool ListRowStep(Station& st, int step);

// A window click on a text row (1-based) of a page.
enum RowClick {
  kRowNoList,       // no list page is on view
  kRowOutside,      // a list page, but no selectable line on that row
  kRowSelected,     // the line on that row is selected now
  kRowWasSelected,  // the line on that row was the selected one already
};
RowClick ListRowClick(Station& st, int textRow);

// The index of the selected list line (the first line when none is selected), or -1 when the
// selected row lies outside the lines shown.
int SelectedIndex(const Station& st);

// Keeps P-List entry `entry` on the map when it is the tracked station (TrackIdx), or
// whatever it is when moved is set on entry; moved says on return whether the map centre
// moved (the caller redraws). The navigation display is sent the entry.
void AutoTrack(Station& st, int entry, bool& moved, float lat, float lon);

}  // namespace zova::lists
