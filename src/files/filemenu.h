// The FILE menu of the key dispatcher.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

// FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem.
void FileMenu(Station& st);

// The DOS command: the screen gives way to the system's command interpreter on the terminal
// the program was started from, and comes back (mode, palette, character height, picture)
// when the operator types EXIT.
void DosShell(Station& st);

}  // namespace zova::files
