// The SETUP menu (Alt-S) and its OTHER SETUP, MODES and GPS OPTNS sub-menus: the station's
// settings changed while it runs. Settings that change how the TNC works initialise it
// again.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

// SETUP:  GPS..., Modes..., Other..., POSrate, SAVE, TNC, Wide.
void SetupMenu(Station& st);
// OTHER SETUP:  Avg-gnd-lvl, Beeps, DFSP, EGA, Game, MagVar, ScrnSavr,  Zone.
void OtherSetupMenu(Station& st);
// MODES:  Amtor, altNet, DX, Grid-sq, Ignore, Master, slaVe, Space, mscaT.
void ModesMenu(Station& st);
// One MODES key (upper-case letter) as the menu applies it.
void ModeKey(Station& st, char k);
// GPS OPTNS:  ARNAV, DGPS, GGA, HSP, Klynas, NMEAlog, Off-GPS, SPM, Timesync.
void GpsOptionsMenu(Station& st);
// The meteor-scatter beacon marks: "^" + the beam heading's character (48 + heading / 10,
// skipping the signs between "9" and "A") + the power's (48 + INT(SQR(power / 10)), at
// most "9").
std::string MscatMarks(double heading, double power);

}  // namespace zova::files
