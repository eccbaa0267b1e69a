// A station on the fake clock with a TNC on a memory port, for the timing tests.
#pragma once
#include <gtest/gtest.h>

#include "core/timing.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova::test {

using test::TestStation;

// Seconds the fake clock moved while f ran, counting a midnight crossing as one day on.
template <class F>
inline double Elapsed(TestStation& ts, F f) {
  auto before = ts.clock().Now();
  double t0 = ts.clock().Timer();
  f();
  double t1 = ts.clock().Timer();
  bool nextDay = ts.clock().Now().day != before.day;
  return t1 - t0 + (nextDay ? 86400 : 0);
}

}  // namespace zova::test
