// The transmission scheduler on the fake clock with a memory TNC: interval growth of the
// position report and the beacon, the interval rules, SLAVE, midnight re-basing, the XMT
// command and its rate limit, the beacon's command-mode sequence with a silent TNC, the
// countdown line, query sending, meteor scatter, space mode, the object cycle and Morse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tick.h"
#include "app/tick_station.h"
#include "transmit/objects.h"
#include "transmit/scheduler.h"
#include "transmit/tx_station.h"

namespace zova {

using namespace zova::transmit;
using namespace zova::app;

namespace {

using test::RunTicks;
using test::kOwnPos;
using test::TxStation;

TEST(Scheduler, FixedStationIntervalsGrowToTheMaximum) {
  TxStation s;
  std::vector<double> posPer, bcnPer;
  size_t seenPos = 0, seenBcn = 0;
  RunTicks(s, 8600, [&] {
    // The interval in force after each report that went out.
    if (s.TimesOf(kOwnPos).size() > seenPos) {
      seenPos = s.TimesOf(kOwnPos).size();
      posPer.push_back(s.st().tx.PosPer);
    }
    if (s.TimesOf("on line.").size() > seenBcn) {
      seenBcn = s.TimesOf("on line.").size();
      bcnPer.push_back(s.st().tx.BcnPer);
    }
  });
  const std::vector<double> wantPos = {8, 18, 38, 78, 158, 318, 638, 1200, 1200, 1200};
  ASSERT_GE(posPer.size(), wantPos.size());
  for (size_t i = 0; i < wantPos.size(); ++i) EXPECT_EQ(posPer[i], wantPos[i]) << i;
  // Each report goes out at the first tick after it is due.
  auto pos = s.TimesOf(kOwnPos);
  for (size_t i = 1; i < wantPos.size(); ++i) {
    double gap = pos[i] - pos[i - 1];
    EXPECT_GT(gap, wantPos[i - 1]) << i;
    EXPECT_LT(gap, wantPos[i - 1] + 6) << i;
  }
  const std::vector<double> wantBcn = {242, 486, 974, 1950, 2400, 2400, 2400};
  ASSERT_EQ(bcnPer.size(), wantBcn.size());
  for (size_t i = 0; i < wantBcn.size(); ++i) EXPECT_EQ(bcnPer[i], wantBcn[i]) << i;
  auto bcn = s.TimesOf("on line.");
  EXPECT_GT(bcn.back() - bcn[bcn.size() - 2], 2400);
  EXPECT_LT(bcn.back() - bcn[bcn.size() - 2], 2406);
}

TEST(Scheduler, PositionIntervalRules) {
  struct Case {
    const char* name;
    std::function<void(Station&)> set;
    bool second;      // a second report, unchanged, after the first
    bool xmitNow;     // the second report under XMT
    double perBefore; // PosPer before the second report
    double want;
  } cases[] = {
      {"fixed, changed", [](Station&) {}, false, false, 0, 8},
      {"GPS on port 2", [](Station& st) { st.cfg.gpsPort2 = true; }, false, false, 0, 180},
      {"GPS on the TNC", [](Station& st) { st.cfg.hsp = true; }, false, false, 0, 180},
      {"position device", [](Station& st) { st.cfg.posDevice = true; }, false, false, 0, 180},
      {"weather station", [](Station& st) { st.cfg.wxStation = true; }, false, false, 0, 180},
      {"DF unit", [](Station& st) { st.cfg.dfUnit = -1; }, false, false, 0, 180},
      {"no cap after a change", [](Station& st) { st.cfg.gpsPort2 = true; st.tx.MovePer = 1500; }, false, false, 0, 1500},
      {"unchanged doubles plus 2", [](Station&) {}, true, false, 38, 78},
      {"unchanged is capped", [](Station&) {}, true, false, 1000, 1200},
      {"XMT keeps the interval", [](Station&) {}, true, true, 38, 38},
      {"XMT still caps", [](Station&) {}, true, true, 1500, 1200},
  };
  for (const auto& c : cases) {
    TxStation s;
    auto& st = s.st();
    auto& tx = st.tx;
    tx.MovePer = 180;
    c.set(st);
    PositionStep(st);
    if (c.second) {
      tx.PosPer = c.perBefore;
      tx.XmitNow = c.xmitNow;
      if (!c.xmitNow) s.ts.clock().Advance(c.perBefore + 1);
      PositionStep(st);
    }
    EXPECT_EQ(tx.PosPer, c.want) << c.name;
    EXPECT_DOUBLE_EQ(tx.PosNext, st.Timer() + c.want) << c.name;
    EXPECT_EQ(s.Count(kOwnPos), c.second ? 2 : 1) << c.name;
  }
}

TEST(Scheduler, ZeroPositionIsNotSentButTheIntervalRuns) {
  TxStation s;
  auto& st = s.st();
  st.tbl.PList[0].put(26, "0000.00N/00000.00W");
  PositionStep(st);
  EXPECT_EQ(s.Count("0000.00N"), 0);
  EXPECT_GT(st.tx.PosNext, st.Timer());
}

TEST(Scheduler, SlaveSendsNoBeaconOrPositionButObjects) {
  TxStation s;
  auto& st = s.st();
  st.mode.NetRole = -1;
  s.AddOwnObject("OBJ1");
  RunTicks(s, 60);
  EXPECT_EQ(s.Count("on line."), 0);
  EXPECT_EQ(s.Count(kOwnPos), 0);
  EXPECT_GE(s.Count("OBJ1     *"), 2);
  EXPECT_EQ(st.tx.BcnPer, 242);  // the beacon clock still runs
}

TEST(Scheduler, MidnightRebasesEveryDueTime) {
  TxStation s({2024, 6, 15, 23, 59, 50});
  auto& st = s.st();
  auto& tx = st.tx;
  int obj = s.AddOwnObject("OBJ1");
  // A station that has been running all day: due times lie just before the day's end.
  tx.BcnPer = 486;
  tx.BcnNext = 86350;
  tx.PosPer = 78;
  tx.PosNext = 86395;
  st.tbl.PTxPer[obj] = 36.5;
  st.tbl.PNextTx[obj] = 86395;
  tx.LastPass = 86390;
  tx.XmitOn = false;
  s.ts.clock().Advance(13);  // 00:00:03
  XmitPass(st);
  EXPECT_EQ(tx.BcnNext, 486);
  EXPECT_EQ(tx.PosNext, 78);
  EXPECT_EQ(st.tbl.PNextTx[obj], 36.5);
  EXPECT_DOUBLE_EQ(tx.LastPass, 3);
  Countdown(st);
  EXPECT_EQ(st.scr().TextRow(1).substr(65, 8), "B8m P1m ");

  // Transmitting: the object goes out at its interval counted from midnight, nothing sooner.
  tx.XmitOn = true;
  RunTicks(s, 45);
  auto sent = s.TimesOf("OBJ1     *");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_GT(sent[0], 36.5);
  EXPECT_LT(sent[0], 43);
  EXPECT_EQ(s.Count("on line."), 0);
}

TEST(Scheduler, XmtRefusalText) {
  struct Case {
    int d;
    const char* wait;
  } cases[] = {{0, "(Wait 8 secs)"}, {5, "(Wait 3 secs)"}, {8, "(Wait 0 secs)"}};
  for (const auto& c : cases) {
    std::string t = XmtTooRapid(c.d);
    EXPECT_EQ(t.rfind(" XMT aborted.  You are transmitting too rapidly.  ", 0), 0u) << c.d;
    EXPECT_NE(t.find(c.wait), std::string::npos) << t;
  }
}

TEST(Scheduler, XmtRateLimitAndTransmitNow) {
  TxStation s;
  auto& st = s.st();
  auto& tx = st.tx;
  s.ts.plat().TypeAhead("b");
  XmtMenu(st);
  EXPECT_EQ(s.Count("on line."), 1);
  EXPECT_EQ(tx.BcnPer, 120);  // under XMT the interval does not grow
  EXPECT_TRUE(tx.XmitNow);

  // 5 seconds later: refused, the menu not even shown.
  s.ts.clock().Advance(5);
  s.ts.plat().TypeAhead("b");
  XmtMenu(st);
  EXPECT_TRUE(s.ts.plat().KeyWaiting());
  EXPECT_EQ(s.Count("on line."), 1);
  EXPECT_EQ(st.scr().TextRow(1).substr(59, 20), " XMT aborted.  You a");
  s.ts.plat().InKey();

  // XmitNow stays set: the next tick sends everything once more, then it is cleared.
  Tick(st);
  EXPECT_EQ(s.Count("on line."), 2);
  EXPECT_EQ(s.Count(kOwnPos), 1);
  EXPECT_FALSE(tx.XmitNow);
  EXPECT_EQ(tx.BcnPer, 120);

  // 8.5 s after the accepted command (8 whole seconds) still refused; 9 accepted.
  double since = st.Timer() - tx.LastXmtCmd;
  s.ts.clock().Advance(8.5 - since);
  s.ts.plat().TypeAhead("p");
  XmtMenu(st);
  EXPECT_TRUE(s.ts.plat().KeyWaiting());
  EXPECT_EQ(s.Count(kOwnPos), 1);
  s.ts.clock().Advance(0.51);
  XmtMenu(st);
  EXPECT_EQ(s.Count(kOwnPos), 2);
}

TEST(Scheduler, XmtRateLimitAroundMidnight) {
  // A station started just after midnight takes its first XMT command at once.
  TxStation s({2024, 6, 16, 0, 0, 3});
  s.ts.plat().TypeAhead("b");
  XmtMenu(s.st());
  EXPECT_EQ(s.Count("on line."), 1);
  // One taken just before midnight still holds off the next one just after it.
  TxStation late({2024, 6, 15, 23, 59, 58});
  late.ts.plat().TypeAhead("b");
  XmtMenu(late.st());
  late.ts.clock().Advance(5);
  late.ts.plat().TypeAhead("b");
  XmtMenu(late.st());
  EXPECT_EQ(late.Count("on line."), 1);
  EXPECT_EQ(late.st().scr().TextRow(1).substr(59, 20), " XMT aborted.  You a");
}

TEST(Scheduler, BeaconCommandSequence) {
  struct Case {
    bool answers;
    const char* written;
  } cases[] = {
      {true, "\x03MYCALL KB1ABC-9\rD\rBT /test\rUN ZOVA VIA RELAY\rconv\r"},
      // A silent TNC gets a second carriage return; the rest goes out all the same.
      {false, "\x03\rMYCALL KB1ABC-9\rD\rBT /test\rUN ZOVA VIA RELAY\rconv\r"},
  };
  for (const auto& c : cases) {
    TxStation s;
    auto& st = s.st();
    s.tnc->answers = c.answers;
    st.tx.TncCmd = "BT /test";
    st.tx.TncPath = "";
    BeaconStep(st);
    std::string w = s.tnc->TakeWritten();
    EXPECT_EQ(w.substr(0, std::string(c.written).size()), c.written) << c.answers;
    EXPECT_EQ(s.Count("on line."), 1);
    EXPECT_TRUE(st.tx.TncCmd.empty());
    EXPECT_EQ(st.tx.TncPath, " VIA RELAY");
    bool warned = st.scr().TextRow(1).substr(59, 20) == " TNC not responding ";
    EXPECT_EQ(warned, !c.answers);
  }
}

// The TNC goes on printing what it hears in command mode: packets before its answer, or a
// prompt leading one, are no answer; they are left, in order, for the receive routine.
TEST(Scheduler, BeaconCommandSequenceLeavesHeardPacketsToTheReceiveRoutine) {
  struct Case {
    const char* before;  // what the TNC printed before it took the Ctrl-C
    const char* left;    // what the receive routine then finds first
  } cases[] = {
      {"W1AW>ZOVA:one\rK1ABC-9>ZOVA,RELAY*:two\r", "W1AW>ZOVA:one\rK1ABC-9>ZOVA,RELAY*:two\r"},
      {"cmd:N0QRS>ZOVA:glued to a prompt\r", "N0QRS>ZOVA:glued to a prompt\r"},
  };
  for (const auto& c : cases) {
    TxStation s;
    auto& st = s.st();
    s.tnc->Feed(c.before);
    BeaconStep(st);
    EXPECT_EQ(s.Count("on line."), 1) << c.before;
    EXPECT_NE(st.scr().TextRow(1).substr(59, 20), " TNC not responding ") << c.before;
    EXPECT_EQ(st.rx.rxPend.substr(0, std::string(c.left).size()), c.left) << c.before;
  }
}

TEST(Scheduler, SilentTncDoesNotStopTheStation) {
  TxStation s;
  s.tnc->answers = false;
  RunTicks(s, 120);
  EXPECT_GE(s.Count(kOwnPos), 4);
  EXPECT_EQ(s.Count("on line."), 1);
}

TEST(Scheduler, CountdownTimes) {
  struct Case {
    double t;
    const char* shown;
  } cases[] = {{0, "0 "}, {5.9, "5 "}, {45, "45"}, {59.99, "59"}, {60, "1m"},
               {599, "9m"}, {600, ">9"}, {5000, ">9"}, {-3, "3 "}};
  for (const auto& c : cases) EXPECT_EQ(CountdownTime(c.t), c.shown) << c.t;
}

TEST(Scheduler, CountdownLine) {
  TxStation s;
  auto& st = s.st();
  auto& tx = st.tx;
  tx.BcnNext = st.Timer() + 30;
  tx.PosNext = st.Timer() + 200;
  tx.ObjNext = st.Timer() + 9;
  tx.objectsSeen = true;
  Countdown(st);
  EXPECT_EQ(st.scr().TextRow(1).substr(51), "At 1200  ToGo:B30 P3m O9     ");
  tx.XmitOn = false;
  tx.objectsSeen = false;
  st.cfg.zuluClock = true;
  Countdown(st);
  EXPECT_EQ(st.scr().TextRow(1).substr(51), "At 1200z OFF! B30 P3m        ");
}

TEST(Scheduler, ModeWord) {
  struct Case {
    const char* name;
    std::function<void(Station&)> set;
    const char* word;
  } cases[] = {
      {"none", [](Station&) {}, ""},
      {"wide", [](Station& st) { st.cfg.DigiAlias = "WIDE"; }, "WIDE    "},
      {"dx", [](Station& st) { st.mode.DxMode = true; }, "DXclustr"},
      {"slave over grid", [](Station& st) { st.mode.GridMode = true; st.mode.NetRole = -1; }, "SLAVE   "},
      {"master", [](Station& st) { st.mode.NetRole = 1; }, "MASTER  "},
      {"space armed", [](Station& st) { st.mode.SpaceMode = true; }, "ARMED ! "},
      {"space disarmed", [](Station& st) { st.mode.SpaceMode = true; st.tx.spaceDisarmed = true; }, "SPACE   "},
      {"altnet over space", [](Station& st) { st.mode.SpaceMode = st.mode.AltNet = true; }, "Alt-NET "},
      {"mscat over all", [](Station& st) { st.mode.AltNet = st.mode.MscatMode = true; }, "MScat:07"},
  };
  for (const auto& c : cases) {
    TxStation s({2024, 6, 15, 12, 0, 7});
    c.set(s.st());
    EXPECT_EQ(ModeWord(s.st()), c.word) << c.name;
  }
}

TEST(Scheduler, QueryGoesOutOnTwoTicks) {
  TxStation s;
  auto& st = s.st();
  st.tx.XmitOn = false;  // only the query
  st.cfg.QueryText = "?ZOVA? 40.2,-74.02, 64";
  st.tx.QueryCount = 2;
  RunTicks(s, 16);
  EXPECT_EQ(s.Count("?ZOVA? 40.2,-74.02, 64"), 2);
  EXPECT_EQ(st.tx.QueryCount, 0);
  EXPECT_EQ(s.tnc->packets.size(), 2u);
}

TEST(Scheduler, MeteorScatterWindows) {
  struct WindowCase {
    int second, window;
  } windows[] = {{0, 2}, {14, 2}, {15, 0}, {29, 0}, {30, 1}, {44, 1}, {45, 3}, {59, 3}};
  for (const auto& c : windows) EXPECT_EQ(MscatWindow(c.second), c.window) << c.second;

  struct OwnCase {
    const char* pos;
    int window;
  } own[] = {{"3800.00N/09500.00W", 0}, {"3800.00N/09600.00W", 1},
             {"3900.00N/09500.00W", 2}, {"4000.00N/12000.00W", 3}};
  TxStation s;
  for (const auto& c : own) {
    s.st().tbl.PList[0].put(26, c.pos);
    EXPECT_EQ(OwnMscatWindow(s.st()), c.window) << c.pos;
  }
}

TEST(Scheduler, MeteorScatterBurstInTheOwnWindow) {
  TxStation s;  // 12:00:00, own window 2 (seconds 0-14)
  auto& st = s.st();
  st.tbl.LList[0].put(26, "^A5");
  st.tx.mscatDuty = 99;  // every draw in the window sends
  MscatStep(st);
  std::string burst;
  for (int i = 0; i < 20; ++i) burst += "^A5\r";  // INT(8 + 99 / 8) times
  EXPECT_EQ(s.tnc->TakeWritten(), burst);
  EXPECT_EQ(st.scr().TextRow(2).substr(53, 22), " TRANSMITTING MSCATTER");
  s.ts.clock().Advance(20);  // window 0
  MscatStep(st);
  EXPECT_EQ(s.tnc->TakeWritten(), "");
}

TEST(Scheduler, SpaceModeFollowsTheSatellite) {
  TxStation s;
  auto& st = s.st();
  auto& tx = st.tx;
  st.mode.SpaceMode = true;
  tx.satHeardAt = st.Timer() - 3;
  double now = st.Timer();
  SpaceArm(st);
  EXPECT_EQ(tx.BcnPer, 4);
  EXPECT_GE(tx.BcnNext, now);
  EXPECT_LE(tx.BcnNext, now + 15);
  EXPECT_EQ(tx.satHeardAt, 0);

  // Disarmed: the satellite is ignored until the disarm wears off after 600 s.
  tx.BcnPer = 242;
  tx.spaceDisarmed = true;
  tx.spaceDisarmedAt = st.Timer();
  tx.satHeardAt = st.Timer();
  SpaceArm(st);
  EXPECT_EQ(tx.BcnPer, 242);
  EXPECT_TRUE(tx.spaceDisarmed);
  s.ts.clock().Advance(601);
  SpaceArm(st);
  EXPECT_FALSE(tx.spaceDisarmed);
}

TEST(Scheduler, ObjectCycleSendsOneStoredObjectPerStep) {
  TxStation s;
  auto& st = s.st();
  auto& t = st.tbl;
  for (const char* name : {"STORE1", "OTHER", "STORE2"}) {
    AddP(st, name);
    t.PList[t.PIdx].putField(18, 80, "*151200z4100.00N/07300.00W/object");
  }
  t.PList[2].setCol(18, '!');
  st.mode.CycleOn = true;
  st.tx.CyclePer = 30;
  st.tx.XmitOn = false;
  RunTicks(s, 115);
  // Steps at about 0, 30, 60 and 90 s: entry 1, then 2 (none from there on but 3), 3, 1.
  ASSERT_EQ(s.tnc->packets.size(), 4u);
  EXPECT_EQ(s.tnc->packets[0].text.substr(0, 10), "STORE1   *");
  EXPECT_EQ(s.tnc->packets[1].text.substr(0, 10), "STORE2   *");
  EXPECT_EQ(s.tnc->packets[2].text.substr(0, 10), "STORE2   *");
  EXPECT_EQ(s.tnc->packets[3].text.substr(0, 10), "STORE1   *");
  EXPECT_EQ(t.PList[1].col(18), '*');  // sent, not made an uplink
}

TEST(Scheduler, MorseSounder) {
  TxStation s;
  auto& st = s.st();
  st.cfg.morseWpm = 15;  // one unit = 1 tick
  st.plat.speaker().ClearPlayed();
  double start = st.Timer();
  SendMorse(st, "e#t ");
  using T = std::vector<std::pair<double, double>>;
  T want = {{800, 1}, {0, 1}, {0, 3},                          // E
            {800, 3}, {0, 1}, {0, 3},                          // T ("#" has no code)
            {0, 3},   {0, 1}, {0, 3}, {0, 1}, {0, 3}, {0, 1}, {0, 3}};  // the blank
  T got;
  for (const auto& tone : st.plat.speaker().Played()) got.push_back({tone.frequency, tone.ticks});
  EXPECT_EQ(got, want);
  EXPECT_NEAR(st.Timer() - start, 27 / 18.2, 1e-6);  // the program waits while it sounds
  EXPECT_EQ(MorseCode('?'), "..--..");
  EXPECT_EQ(MorseCode('/'), "-..-.");
  EXPECT_EQ(MorseCode('q'), "--.-");
}

TEST(Scheduler, TickOrderStampsHourAndTheTickTime) {
  TxStation s;
  auto& st = s.st();
  st.tx.XmitOn = false;
  s.ts.clock().Advance(125);  // 12:02:05
  double now = st.Timer();
  Tick(st);
  EXPECT_EQ(st.tbl.Stamp, "151202");
  EXPECT_GE(st.core.tickAt, now);
  EXPECT_LT(st.core.tickAt, now + 1);
  EXPECT_EQ(st.tbl.HrSlots, 1);
  EXPECT_EQ(st.tx.ObjPause, 1);
  st.mode.HfBand = true;
  Tick(st);
  EXPECT_EQ(st.tx.ObjPause, 2);
}

TEST(Scheduler, DelayedCommandAndFadeComeBack) {
  TxStation s;
  auto& st = s.st();
  st.tx.XmitOn = false;
  st.tx.DelayedCmd = "BEACON EVERY 0";
  st.tx.DelayedCmdAt = st.Timer();
  st.mode.fade = false;
  st.tx.fadeOffAt = st.Timer();
  RunTicks(s, 25);
  EXPECT_EQ(s.tnc->Written().find("BEACON EVERY 0\r"), std::string::npos);
  RunTicks(s, 10);
  EXPECT_NE(s.tnc->Written().find("BEACON EVERY 0\r"), std::string::npos);
  EXPECT_TRUE(st.tx.DelayedCmd.empty());
  EXPECT_FALSE(st.mode.fade);
  s.ts.clock().Advance(9999);
  Tick(st);
  EXPECT_TRUE(st.mode.fade);
}

}  // namespace
}  // namespace zova
