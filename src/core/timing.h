// Waiting: Delay sleeps (never spins) for a number of seconds, with the short-wait scaling
// for slow TNC links and a start time that follows the clock back across midnight.
// FlushTnc discards what the TNC has sent.
#pragma once
#include <string_view>

namespace zova {

struct Station;

// The factor a wait below 0.1 s is multiplied by at a TNC port speed: 2 at "4800",
// 4 at "2400", 8 at "1200" and any speed text not greater than "1200" as text, else 1.
double DelayFactor(std::string_view baudText);
// Waits the given seconds. Keys typed meanwhile stay queued; serial input waits in the
// port buffers; the window stays drawn.
void Delay(Station& st, double seconds);
// When the TNC port is open: waits 0.02 s (scaled) and discards what waits in its buffer
// (at most one buffer: what a TNC keeps sending meanwhile is not swallowed without end).
void FlushTnc(Station& st);

}  // namespace zova
