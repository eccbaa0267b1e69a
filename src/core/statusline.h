// The two status lines near the bottom of the screen: every operating switch at a glance,
// in capitals when on and small letters when off.
#pragma once
#include <string>

namespace zova {

struct Station;

std::string StatusLineText(const Station& st);
std::string StatusLine2Text(const Station& st);
// Redraw the first (row ScrRows - 2) and second (row ScrRows - 1) status line.
void StatusLine(Station& st);
void StatusLine2(Station& st);
// Sets the window title to the program, its version and the own callsign when it changed.
void WindowTitle(Station& st);

}  // namespace zova
