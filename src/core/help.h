// The help key's first page: the command keys with their help texts in the station's
// grouping, and the symbol chart behind the key S.
#pragma once

namespace zova {

struct Station;

// Shows the command-key page and waits (sleeping) for a key. S (either case) then shows
// the symbol chart until the next key. Returns with Page as it was, so the caller redraws
// the page the operator came from.
void HelpPage(Station& st);
// Only prints the command-key page (Page becomes "HELP").
void ShowHelpPage(Station& st);

}  // namespace zova
