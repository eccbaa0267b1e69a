// Delay and FlushTnc on the fake clock.
#include <gtest/gtest.h>

#include "core/timing.h"
#include "core/timing_station.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {
namespace {

using namespace zova::test;

// Checks how waits scale with the TNC link speed, how they behave on the fake clock, and that
// flushing empties the TNC's port. Elapsed measures clock time around a call, adding a day when
// the date changes.
TEST(DelayFactor, SlowLinksStretchShortWaits) {
  struct Case {
    const char* baud;
    double factor;
  } cases[] = {{"4800", 2}, {"2400", 4}, {"1200", 8}, {"300", 8}, {"9600", 1}, {"19200", 1},
               {"115200", 1}, {"", 8}};
  for (const auto& c : cases) EXPECT_EQ(DelayFactor(c.baud), c.factor) << c.baud;
}

TEST(Delay, WaitsTheScaledTimeOnTheClock) {
  struct Case {
    const char* baud;
    double asked, waited;
  } cases[] = {{"9600", 0.05, 0.05}, {"2400", 0.05, 0.2}, {"1200", 0.02, 0.16}, {"1200", 2, 2}};
  // 0.05 s at 2400 baud is stretched by 4 to 0.2 s, and 0.02 s at 1200 by 8 to 0.16 s, but 2 s
  // stays 2 s.
  for (const auto& c : cases) {
    TestStation ts;
    ts.st().cfg.tncBaud = c.baud;
    double e = Elapsed(ts, [&] { Delay(ts.st(), c.asked); });
    EXPECT_GE(e, c.waited - 1e-6) << c.baud << " " << c.asked;
    EXPECT_LT(e, c.waited + 0.06) << c.baud << " " << c.asked;
  }
}

TEST(Delay, CrossingMidnightNeitherHangsNorCutsTheWaitShort) {
  TestStation ts({2024, 12, 31, 23, 59, 59});
  // Only 0.2 s remain before the timer falls back to 0, so the wait of 0.5 s has to cross
  // midnight.
  ts.clock().Advance(0.8);  // 23:59:59.8
  ts.st().cfg.tncBaud = "9600";
  double e = Elapsed(ts, [&] { Delay(ts.st(), 0.5); });
  // The start is re-based on the first reading after midnight, so the wait ends 0.5 s
  // after that reading: never before 0.5 s in all, never a day later.
  EXPECT_GE(e, 0.5);
  EXPECT_LE(e, 1.0 + 1e-6);
  EXPECT_EQ(ts.clock().Now().year, 2025);
  EXPECT_LT(ts.clock().Timer(), 1.0);
}

TEST(Delay, KeysTypedMeanwhileStayQueued) {
  TestStation ts;
  ts.plat().TypeAhead("a");
  Delay(ts.st(), 1);
  EXPECT_EQ(ts.plat().InKey(), "a");
}

TEST(FlushTnc, DiscardsWhatTheTncSent) {
  TestStation ts;
  auto port = std::make_unique<platform::MemoryPort>();
  // SetPort takes ownership, so the raw pointer is kept for feeding and inspecting the port while
  // ts lives.
  auto* p = port.get();
  ts.plat().SetPort(1, std::move(port));
  ASSERT_EQ(p->Open("mem", 9600, 2048), 0);
  ts.st().core.tncCom = 1;
  p->Feed("cmd:\r\nKB1ABC>APRS:junk\r");
  FlushTnc(ts.st());
  EXPECT_EQ(p->Waiting(), 0);
}

}  // namespace
}  // namespace zova
