// The operator's own menus of the key dispatcher: CONTROLS with its FILTERS and CW COMMANDS
// sub-menus, SHOW JUST, the object cycle switch, the WX cmds menu, NETCON, the marked-only
// maps ("#" and "*"), the DX call areas and spot filter keys, and the path help shown before
// the path command.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::app {

// CONTROLS:  Bands>, DR, Filters>, K/m, Log, Xmt, Uplnks, cW. Every entry ends with both
// status lines redrawn; Enter or Escape changes nothing.
void ControlsMenu(Station& st);
// FILTERS:  Direct, Fade-to-gray, GdSq, HFgate, Junk, PosFltr, Other/BCNS.
void FiltersMenu(Station& st);
// CW COMMANDS:  Enable, Disable, FREQ(dx), Setspeed, Test.
void CwMenu(Station& st);

// SHOW JUST:  Latest, Mobiles, WX or Symbol. Restricts the map (or, from the POSITS page,
// the list) to the chosen class and redraws it.
void ShowJustMenu(Station& st);

// The object cycle: off when on (and its status message cleared); otherwise on, after
// asking for the period in seconds.
void CycleToggle(Station& st);

// WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites.
void WxMenu(Station& st);

// alt-A: the prefixes of the callsign-prefix table on the map (drawn first when another page
// is on view); only in DX mode, otherwise a note says so.
void DxCallAreas(Station& st);
// alt-F: the DX spot band filter; the ALL page on view shows the new choice.
void DxFilterKey(Station& st);

// Ctrl-N: NETCON on or off; on shows the caution line.
void NetconToggle(Station& st);

// The map with only the marked entries ("#"), or with every entry drawn but only the
// marked ones labelled ("*"); the space bar's normal map clears the restriction.
void MarkedMap(Station& st, bool star);
void NormalMapDisplay(Station& st);

// The short path help ("SYSTEM\UNPROTO.sys") that the U key shows above the path prompt.
// Returns false (and shows nothing) when the file is missing.
bool ShowPathHelp(Station& st);
// The U key: the path help, the path entry, then the page the operator was on again.
void PathWithHelp(Station& st);
// Draws the page on view again after something covered it: a list page (the restricted
// POSITS list too) or else the map with its status lines.
void PageAgain(Station& st);

// Switches between 25 and 43 text rows (43 only when the start-up accepted it): the
// graphics mode is set again, the screen is left blank with a note on the prompt line.
void RowsToggle(Station& st);

}  // namespace zova::app
