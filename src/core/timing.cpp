// Delay and FlushTnc.
#include "core/timing.h"

#include "core/station.h"

namespace zova {

double DelayFactor(std::string_view baud) {
  if (baud == "4800") return 2;
  if (baud == "2400") return 4;
  // Slow links get the longest stretch. Speeds are compared as numbers, so that 300 baud
  // counts as slow and 115200 as fast (as text, "300" > "1200" and "115200" < "1200").
  double v = basic::Val(baud);
  if (v > 0) return v <= 1200 ? 8 : 1;
  return baud <= std::string_view("1200") ? 8 : 1;
}

void Delay(Station& st, double seconds) {
  if (seconds < 0.1) seconds *= DelayFactor(st.cfg.tncBaud);
  double start = st.Timer();
  for (;;) {
    double now = st.Timer();
    // The clock of seconds after midnight went back: midnight passed, count from here.
    if (now < start) start = now;
    double left = start + seconds - now;
    if (left <= 0) return;
    st.plat.Wait(left);
  }
}

void FlushTnc(Station& st) {
  auto& port = st.plat.com(st.core.tncCom);
  if (st.core.tncCom <= 0 || !port.IsOpen()) return;
  Delay(st, 0.02);
  // What the buffer holds, as the PC's driver held it; a flood goes on to be received.
  const int waiting = st.plat.ComWaiting(st.core.tncCom);
  if (waiting > 0) port.Read(waiting);
}

}  // namespace zova
