// Quitting: the TNC is handed back the way the operator keeps it (its own beacon, the
// settings of SYSTEM\RESTORE.TNC), the ports are released and everything heard is saved in
// BAKS\BACKUP.BK. Also the save made when the program is told to end from outside (the
// window closed, a hang-up or termination signal), which asks nothing.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

// The Q command. Returns true when the operator confirmed and the program is to end
// (core.quit is then set); false when the operator went back to the program.
bool QuitCommand(Station& st);
// Saves BAKS\BACKUP.BK with no questions and no screen output beyond the save's own.
void SaveOnEnd(Station& st);

}  // namespace zova::files
