// The main loop's tick for a test station: the clock runs on in quarter seconds, and the
// periodic tick runs whenever the loop would run it.
#pragma once
#include <cmath>
#include <functional>
#include <string>

#include "app/tick.h"
#include "core/station.h"
#include "transmit/tx_station.h"

namespace zova::test {

// The main loop's tick test for the given seconds of clock time (across midnight too).
inline void RunTicks(TxStation& s, double seconds, const std::function<void()>& afterTick = {}) {
  Station& st = s.st();
  double elapsed = 0, prev = st.Timer();
  while (elapsed < seconds) {
    if (std::fabs(st.Timer() - st.core.tickAt) > 4.5) {
      app::Tick(st);
      if (afterTick) afterTick();
    } else {
      s.ts.clock().Advance(0.25);
    }
    double now = st.Timer();
    elapsed += now >= prev ? now - prev : now + 86400 - prev;
    prev = now;
  }
}

}  // namespace zova::test
