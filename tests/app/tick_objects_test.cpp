// Own objects on the periodic tick: sent at once and then with intervals growing 1.5 x + 2 up
// to MaxPer, a killed object's packet, and the query sent on two ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tick_station.h"
#include "platform/keys.h"
#include "transmit/objects.h"
#include "transmit/objects_station.h"
#include "transmit/scheduler.h"
#include "transmit/tx_station.h"

namespace zova {

using namespace zova::transmit;
using namespace zova::app;

namespace {

using namespace zova::test;

TEST(Objects, OwnObjectGoesOutAtOnceThenGrowsToMaxPer) {
  TxStation s;
  auto& st = s.st();
  st.mode.NetRole = -1;  // no beacon or position in between
  int i = s.AddOwnObject("OBJ1");
  EXPECT_EQ(st.tbl.PNextTx[i], 0);
  EXPECT_EQ(st.tbl.PTxPer[i], 8);
  double start = st.Timer();
  std::vector<double> per;
  size_t seen = 0;
  RunTicks(s, 6700, [&] {
    if (s.TimesOf("OBJ1     *").size() > seen) {
      seen = s.TimesOf("OBJ1     *").size();
      per.push_back(st.tbl.PTxPer[i]);
    }
  });
  const std::vector<double> want = {14,          23,           36.5,           56.75,
                                    87.125,      132.6875,     201.03125,      303.546875,
                                    457.3203125, 687.98046875, 1033.970703125, 1200,
                                    1200,        1200};
  ASSERT_GE(per.size(), want.size());
  per.resize(want.size());
  EXPECT_EQ(per, want);
  auto sent = s.TimesOf("OBJ1     *");
  EXPECT_LT(sent[0] - start, 1);  // at the first tick
  for (size_t k = 1; k < sent.size(); ++k) {
    EXPECT_GT(sent[k] - sent[k - 1], want[k - 1]) << k;
    EXPECT_LT(sent[k] - sent[k - 1], want[k - 1] + 6) << k;
  }
  EXPECT_TRUE(st.tx.objectsSeen);
}

TEST(Objects, KillInsteadOfDelete) {
  TxStation s;
  auto& st = s.st();
  auto& t = st.tbl;
  s.AddOwnObject("FIRST");
  int i = s.AddOwnObject("OBJ1");
  t.PTxPer[i] = 1200;
  t.PNextTx[i] = st.Timer() + 1000;
  DelP(st, i);  // refused: it would stay on everyone else's screen
  ASSERT_EQ(t.PCnt, 2);
  EXPECT_EQ(t.PList[i].cols(1, 4), "OBJ1");

  s.ts.clock().Advance(10);
  ASSERT_TRUE(KillObject(st, i));
  EXPECT_EQ(t.PList[i].col(18), '_');
  EXPECT_EQ(t.PTxPer[i], 8);
  EXPECT_DOUBLE_EQ(t.PNextTx[i], st.Timer());
  s.tnc->packets.clear();
  st.core.tickAt = -1e9;
  RunTicks(s, 1);
  auto killed = s.TimesOf("OBJ1     _151200z");
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_EQ(t.PTxPer[i], 14);  // and it keeps going out as killed

  // Only an own uplink can be killed.
  t.PList[1].setCol(18, '*');
  EXPECT_FALSE(KillObject(st, 1));
  EXPECT_EQ(t.PList[1].col(18), '*');
}

TEST(Objects, QueryCommandSendsTwice) {
  TxStation s;
  auto& st = s.st();
  st.tx.XmitOn = false;
  Type(s, {"k4"});
  QueryCommand(st);
  EXPECT_EQ(st.cfg.QueryText, "K4       :?ZOVA?");
  EXPECT_EQ(st.tx.QueryCount, 2);
  RunTicks(s, 20);
  EXPECT_EQ(s.Count("K4       :?ZOVA?"), 2);
  EXPECT_EQ(static_cast<int>(s.tnc->packets.size()), 2);
}

}  // namespace
}  // namespace zova
