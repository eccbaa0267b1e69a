// The main loop's time and port tests on the fake clock: the receive routine starts at the
// tenth waiting character, takes a flood a buffer at a time with the tick between, and the
// tick runs after 4.5 seconds, across midnight too.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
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

// A flood far beyond the port's buffer, held by the driver: the receive routine takes it a
// buffer at a time, the tick runs between, and every line is received and counted.
TEST(MainLoop, AFloodIsReceivedWholeWithTheTickRunningBetween) {
  TestStation ts;
  auto& st = ts.st();
  UpdateStamps(st);
  BuildOwnRecords(st, "KB1ABC-9");
  OpenHourSlot(st, 12);  // the hour of the clock: the tick keeps this slot
  auto* p = ts.AttachTnc();
  st.cfg.tncPortOn = true;
  st.cfg.tncKind = "TNC";
  st.core.tickAt = st.Timer();
  st.tx.TncPath = st.tx.UnPath;  // as the initialisation leaves it: no path to change
  constexpr int kStations = 50, kEach = 10;
  std::string flood;
  for (int k = 0; k < kEach; ++k)
    for (int s = 1; s <= kStations; ++s)
      flood += "N" + std::to_string(s) + "FLD>ZOVA,RELAY*:Beacon " + std::to_string(k) + " of station " +
               std::to_string(s) + "\r";
  ASSERT_GT(flood.size(), 8 * 2048u);
  p->FeedHeld(flood);
  MainLoopPass(st);
  ASSERT_GT(p->Held(), 0u) << "one pass takes a buffer, not the flood";
  // The next pass runs the tick, with the flood still held (the beacon's command sequence
  // reads past what the TNC prints before its answer and leaves it to the receive routine).
  const double tickBefore = st.core.tickAt;
  ts.clock().Advance(5);
  MainLoopPass(st);
  EXPECT_NE(st.core.tickAt, tickBefore) << "the tick ran";
  auto counted = [&] {
    int n = 0;
    for (int i = 1; i <= st.tbl.LCnt; ++i) n += st.tbl.Heard[st.tbl.HrSlots][size_t(i)];
    return n;
  };
  for (int pass = 0; pass < 1000 && counted() < kStations * kEach; ++pass) MainLoopPass(st);
  EXPECT_EQ(p->Held(), 0u);
  EXPECT_EQ(p->Waiting(), 0);
  EXPECT_TRUE(st.rx.rxPend.empty());
  for (int s = 1; s <= kStations; ++s) {
    const int i = FindL(st, Call10("N" + std::to_string(s) + "FLD"));
    ASSERT_GT(i, 0) << s;
    EXPECT_EQ(st.tbl.Heard[st.tbl.HrSlots][size_t(i)], kEach) << "station " << s;
  }
  EXPECT_EQ(st.rx.ViewBuf[size_t((st.rx.ViewPos + 12) % 13)],
            "N" + std::to_string(kStations) + "FLD>ZOVA,RELAY*:Beacon " + std::to_string(kEach - 1) + " of station " +
                std::to_string(kStations));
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
