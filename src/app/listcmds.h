// The hooked commands that reach beyond the station lists: the P-List commands of the
// POSITS page (Kill goes through the own objects), moving a hooked entry with the object
// editor (INS), and Enter on a list page, which also sends the station to the navigation
// display.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::app {

// INS: the hooked entry moves to the cursor through the object editor.
void HookMove(Station& st);
// Enter on the POSITS page for P-List entry i: the P-List hooked commands.
void PCmds(Station& st, int i);
// Enter on a list page: the hooked commands of the selected row (the first line when none is
// selected). Returns false when the page on view has no hooked commands.
bool ListEnter(Station& st);
// A window click on text row textRow of a list page: selects the line shown there; a click on
// the line already selected opens its commands, as Enter does. Returns false when no list
// page is on view (the click is then the Enter it came as).
bool ListClick(Station& st, int textRow);

}  // namespace zova::app
