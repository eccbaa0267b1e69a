// The help pages: the command keys with their help texts in the station's grouping, a
// second page of the alternate and less used keys and the menus, and the symbol chart.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::app {

// Shows the command-key page and waits (sleeping) for a key. S (either case) then shows
// the symbol chart and K the second page, until a key that is neither. Returns with Page
// as it was, so the caller redraws the page the operator came from.
void HelpPage(Station& st);
// Only prints the command-key page (Page becomes "HELP").
void ShowHelpPage(Station& st);
// Only prints the second page: the alternate and less used keys and the menus.
void ShowKeysPage(Station& st);

}  // namespace zova::app
