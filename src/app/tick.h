// The periodic tick and the pass over all own traffic: the top of the station's timing, run
// by the main loop every 4.5 to 5.5 seconds. The tick brings the time stamps up to the clock,
// runs the hourly roll, the screen saver, the transmission pass over beacon, position, own
// objects and messages, the countdown line, the delayed TNC command, the beacon log, the
// channel load and the special modes, in that order. Also the XMT command and its rate limit.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::app {

// The periodic housekeeping, run by the main loop every 4.5 to 5.5 seconds.
void Tick(Station& st);
// One pass over all own traffic (beacon, position, own objects, messages).
void XmitPass(Station& st);
// The XMT command (key X): the menu "XMT WHICH PACKET:  All,  Beacon, bUlletin,  Messages,
// Posit,  Objects", refused when the previous accepted command was 8 seconds ago or less.
void XmtMenu(Station& st);
// The refusal text for an XMT command d whole seconds after the previous one.
std::string XmtTooRapid(int d);
// The countdown line (row 1), the query sending and the mode word; run by every tick when a
// TNC port is configured.
void Countdown(Station& st);

}  // namespace zova::app
