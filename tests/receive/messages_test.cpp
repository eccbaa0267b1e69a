// Messages received: the addressee rule, storing and acknowledging every copy, duplicates
// and their warning, the full store's reject, SLAVE silence, acks of the own lines and the
// release of the next line, rejects, directed queries, and the MAIL ring and pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "messaging/msg_station.h"
#include "messaging/pages.h"
#include "messaging/receive.h"
#include "receive/heard_station.h"

namespace zova {

using namespace zova::messaging;
using namespace zova::receive;

namespace {

using test::HeardStation;

const std::string kFrom = "KB2XYZ>ZOVA,RELAY:";

TEST(RxMessage, AddresseeRule) {
  struct Case {
    std::string info;
    std::string want;
  } cases[] = {
      {"KB1ABC-9 :hello", "KB1ABC-9"},   // eight characters: the whole field
      {"kb1abc-9 :hello", "KB1ABC-9"},   // upper-cased
      {"N0DEMO   :hello", "N0DEMO"},     // ends at the blank
      {"A BCDEFGH:hello", "A BCDEFG"},   // a blank before the third character does not end it
      {"AB CDEFGH:hello", "AB"},
      {"KB1ABC-15:hello", "KB1ABC-1"},   // never longer than 8
      {"BLN3     :news", "BLN3"},
  };
  for (const auto& c : cases) {
    std::string line = kFrom + c.info;
    EXPECT_EQ(MsgAddressee(line, static_cast<int>(kFrom.size())), c.want) << c.info;
  }
}

TEST(RxMessage, StoredOnceAndEveryCopyAcknowledged) {
  struct Case {
    std::string info;
    std::string stored;  // "" = not for this station
    std::string ack;     // the packet sent back, "" = none
  } cases[] = {
      {"KB1ABC-9 :hello there{3", "KB2XYZ   :hello there{3", "KB2XYZ   :ack3"},
      {"KB1ABC-9 :no number", "KB2XYZ   :no number", "KB2XYZ   :ack"},
      {"kb1abc-9 :lower case{7", "KB2XYZ   :lower case{7", "KB2XYZ   :ack7"},
      {"N0DEMO   :not for us{1", "", ""},
  };
  for (const auto& c : cases) {
    HeardStation s;
    auto& m = s.st().msg;
    s.Hear(kFrom + c.info);
    s.Hear(kFrom + c.info);
    if (c.stored.empty()) {
      EXPECT_EQ(m.InCnt, 0) << c.info;
      EXPECT_TRUE(s.Packets().empty()) << c.info;
      continue;
    }
    ASSERT_EQ(m.InCnt, 1) << c.info;
    EXPECT_EQ(m.InMsg[1], c.stored);
    EXPECT_EQ(m.InDupes[1], 1);
    EXPECT_EQ(s.Packets(), (std::vector<std::string>{c.ack, c.ack})) << c.info;
    EXPECT_EQ(s.st().rx.RxTag.substr(0, 8), "DUPE[1] ");
    EXPECT_EQ(s.st().pages.Page, Page::Msgs);
    // The first copy was logged in ALL BEACONS, without its number.
    EXPECT_EQ(std::string(s.st().tbl.AllBcns[s.st().tbl.AllCnt].trimmed()),
              "KB2XYZ    " + c.stored.substr(9, c.stored.size() - 12));
  }
}

TEST(RxMessage, FourthCopyWarnsThatAcksAreLost) {
  HeardStation s;
  const std::string line = kFrom + "KB1ABC-9 :again{2";
  for (int i = 0; i < 4; ++i) s.Hear(line);
  EXPECT_EQ(s.Screen().find("Your ACKS to"), std::string::npos) << "three copies are no sign yet";
  s.Hear(line);
  EXPECT_EQ(s.st().msg.InDupes[1], 4);
  EXPECT_NE(s.Screen().find(" Your ACKS to KB2XYZmay not be routed correctly.  Check your digipeater path"),
            std::string::npos);
  EXPECT_EQ(s.Packets().size(), 5u);
}

TEST(RxMessage, FullStoreRejectsAndSlaveStaysSilent) {
  struct Case {
    const char* name;
    int inCnt, outCnt, role;
    int wantIn;
    std::vector<std::string> wantSent;
  } cases[] = {
      {"room left", 11, 10, 0, 12, {"KB2XYZ   :ack5"}},
      {"shared page full", 12, 10, 0, 12, {"KB2XYZ   :rej5"}},
      {"incoming alone full", 22, 0, 0, 22, {"KB2XYZ   :rej5"}},
      {"slave stores, sends nothing", 0, 0, -1, 1, {}},
  };
  for (const auto& c : cases) {
    HeardStation s;
    auto& m = s.st().msg;
    s.st().mode.NetRole = c.role;
    for (int i = 1; i <= c.inCnt; ++i) m.InMsg[i] = "N0OLD    :old " + std::to_string(i);
    m.InCnt = c.inCnt;
    for (int k = 1; k <= c.outCnt; ++k) m.OutMsg[k] = "To N0OTHER  :pending{" + std::to_string(k % 10);
    m.OutCnt = c.outCnt;
    s.Hear(kFrom + "KB1ABC-9 :new one{5");
    EXPECT_EQ(m.InCnt, c.wantIn) << c.name;
    EXPECT_EQ(s.Packets(), c.wantSent) << c.name;
  }
}

TEST(RxMessage, AckMarksTheLineAndReleasesTheNextToThatStation) {
  HeardStation s;
  auto& m = s.st().msg;
  m.MsgNum = 2;
  ASSERT_TRUE(s.Queue("KB2XYZ", "first line"));   // number 3, sent at once
  ASSERT_TRUE(s.Queue("KB2XYZ", "second line"));  // number 4, waits for the ack of 3
  ASSERT_TRUE(s.Queue("N0DEMO", "other station"));
  EXPECT_EQ(s.Packets(), (std::vector<std::string>{"KB2XYZ   :first line{3", "N0DEMO   :other station{5"}));
  s.tnc->packets.clear();

  // Acks that match nothing: another number, another station.
  s.Hear(kFrom + "KB1ABC-9 :ack6");
  s.Hear("N0DEMO>ZOVA:KB1ABC-9 :ack3");
  EXPECT_EQ(m.OutMsg[1], "To KB2XYZ   :first line{3");
  EXPECT_TRUE(s.Packets().empty());

  s.Hear(kFrom + "KB1ABC-9 :ACK3");
  EXPECT_EQ(m.OutMsg[1], "To KB2XYZ   :*ACK* line{3");
  EXPECT_EQ(s.Packets(), (std::vector<std::string>{"KB2XYZ   :second line{4"}));
  EXPECT_EQ(m.MsgPer[2], 14);
  EXPECT_EQ(m.InCnt, 0) << "an ack is not a message";
  // The page shows the marked line without its number.
  EXPECT_NE(s.Screen().find("To KB2XYZ   :*ACK* line "), std::string::npos);
  // A second ack of the marked line changes nothing.
  s.tnc->packets.clear();
  EXPECT_EQ(AckMatch(s.st(), "KB2XYZ", "3"), 0);
  EXPECT_TRUE(s.Packets().empty());
}

TEST(RxMessage, RejectSoundsAndQueryIsAnsweredWithoutSpread) {
  HeardStation s;
  auto& sp = s.ts.plat().speaker();
  sp.ClearPlayed();
  s.Hear(kFrom + "KB1ABC-9 :rej3");
  EXPECT_EQ(s.st().msg.InCnt, 0);
  EXPECT_TRUE(s.Packets().empty());
  std::vector<double> freqs;
  for (const auto& t : sp.Played()) freqs.push_back(t.frequency);
  EXPECT_EQ(freqs, (std::vector<double>{800, 1900, 500}));
  s.st().cfg.beepsOff = true;
  sp.ClearPlayed();
  s.Hear(kFrom + "KB1ABC-9 :rej4");
  EXPECT_TRUE(sp.Played().empty());

  // A short directed query reschedules the position report (4 s less the 4 s lead, with
  // no random part), and is no message.
  const double now = s.st().Timer();
  s.st().tx.PosNext = now + 999;
  s.Hear(kFrom + "KB1ABC-9 :?ZOVA?");
  EXPECT_DOUBLE_EQ(s.st().tx.PosNext, now);
  EXPECT_EQ(s.st().msg.InCnt, 0);
  // A longer one is also stored and acknowledged.
  s.Hear(kFrom + "KB1ABC-9 :?ZOVA? anybody{1");
  EXPECT_EQ(s.st().msg.InCnt, 1);
  EXPECT_EQ(s.Packets(), std::vector<std::string>{"KB2XYZ   :ack1"});
}

TEST(MailLog, RingOfTheLastDistinctMessagesBetweenOthers) {
  HeardStation s;
  auto& m = s.st().msg;
  s.Hear("N0DEMO>ZOVA:W1AW     :see you{1");
  EXPECT_EQ(std::string(m.Mail[1].trimmed()), "N0DEMO>W1AW:see you{1");
  s.Hear("KB2XYZ-12>ZOVA:N0DEMO   :long call{2");
  EXPECT_EQ(std::string(m.Mail[2].trimmed()), "KB2XYZ-12>O:long call{2");
  // Copies and acks are not logged again.
  s.Hear("N0DEMO>ZOVA:W1AW     :see you{1");
  s.Hear("W1AW>ZOVA:N0DEMO   :ack1");
  s.Hear("W1AW>ZOVA:N0DEMO   :Ack1");
  EXPECT_EQ(m.MailIdx, 2);
  for (int i = 3; i <= 24; ++i) s.Hear("W1AW>ZOVA:N0DEMO   :number " + std::to_string(i));
  // The 24th line took the place of the oldest.
  EXPECT_EQ(m.MailIdx, 1);
  EXPECT_EQ(std::string(m.Mail[1].trimmed()), "W1AW>N0DEMO:number 24");
  EXPECT_EQ(s.st().msg.InCnt, 0);
  EXPECT_TRUE(s.Packets().empty());

  // The MAIL page: oldest first, the newest last, then the banner.
  ShowMail(s.st());
  EXPECT_EQ(s.st().pages.Page, Page::Mail);
  EXPECT_EQ(s.Row(1).substr(0, 24), "KB2XYZ-12>O:long call{2 ");
  EXPECT_EQ(s.Row(23).substr(0, 22), "W1AW>N0DEMO:number 24 ");
  EXPECT_EQ(s.Row(24).substr(0, 61), "          READING THE MAIL ...    (ZOVA processing continues)");
  // A new line while the page is on view comes in at the bottom.
  s.Hear("W1AW>ZOVA:N0DEMO   :number 25");
  EXPECT_EQ(s.Row(23).substr(0, 22), "W1AW>N0DEMO:number 25 ");
}

TEST(MsgsPage, LinesFillUpwardFromTheBottomAndKillRemovesTheOldest) {
  HeardStation s;
  auto& st = s.st();
  st.tx.XmitOn = false;  // queued lines stay unsent here
  ASSERT_TRUE(s.Queue("N0DEMO", "out going"));
  s.Hear(kFrom + "KB1ABC-9 :first in{1");
  s.Hear(kFrom + "KB1ABC-9 :second in{2");
  ASSERT_EQ(st.pages.Page, Page::Msgs);
  EXPECT_EQ(s.Row(2).substr(3, 26), " ALL MESSAGES TO/FROM YOU ");
  // 25 rows: outgoing from row 25 - 1 - 2 - 1 = 21, incoming from 22.
  EXPECT_EQ(s.Row(21).substr(0, 25), "To N0DEMO   :out going   ");
  EXPECT_EQ(s.Row(22).substr(0, 22), "Fm KB2XYZ   :first in ");
  EXPECT_EQ(s.Row(23).substr(0, 23), "Fm KB2XYZ   :second in ");
  KillOldest(st);
  EXPECT_EQ(st.msg.InCnt, 1);
  EXPECT_EQ(st.msg.InMsg[1], "KB2XYZ   :second in{2");
  EXPECT_EQ(s.Row(21).substr(0, 4), "    ");
  EXPECT_EQ(s.Row(22).substr(0, 13), "To N0DEMO   :");
  EXPECT_EQ(s.Row(23).substr(0, 22), "Fm KB2XYZ   :second in");
  KillOldest(st);
  KillOldest(st);
  EXPECT_EQ(st.msg.InCnt, 0);
}

}  // namespace
}  // namespace zova
