// The main loop's time and port tests on the fake clock: the receive routine starts at the
// tenth waiting character, and the tick runs after 4.5 seconds, across midnight too.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/timing.h"
#include "core/timing_station.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {

using namespace zova::app;

namespace {

using namespace zova::test;

// Ten or more waiting characters start the receive routine; nine do not.
TEST(MainLoop, ReceiveStartsAtTheTenthWaitingCharacter) {
  TestStation ts;
  auto& st = ts.st();
  auto port = std::make_unique<platform::MemoryPort>();
  auto* p = port.get();
  ts.plat().SetPort(1, std::move(port));
  ASSERT_EQ(p->Open("mem", 9600, 2048), 0);
  st.core.tncCom = 1;
  st.cfg.tncPortOn = true;
  st.cfg.tncKind = "TNC";
  st.core.tickAt = st.Timer();
  p->Feed("123456789");
  MainLoopPass(st);
  EXPECT_EQ(p->Waiting(), 9);
  p->Feed("\r");
  MainLoopPass(st);
  EXPECT_EQ(p->Waiting(), 0);
}

TEST(MainLoop, TickRunsAfterFourAndAHalfSecondsEvenAcrossMidnight) {
  TestStation ts({2024, 6, 15, 23, 59, 58});
  auto& st = ts.st();
  st.core.tickAt = st.Timer();
  ts.clock().Advance(4.0);  // 00:00:02 next day: |2 - 86398| is far above 4.5
  MainLoopPass(st);
  double first = st.core.tickAt;
  EXPECT_LT(first, 4.0) << "the tick ran and re-based on the new day";
  ts.clock().Advance(3.0);
  MainLoopPass(st);
  EXPECT_EQ(st.core.tickAt, first) << "no tick within 4.5 s";
}

}  // namespace
}  // namespace zova
