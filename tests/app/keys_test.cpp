// Message keys through the key dispatcher: E and K act on the message page only, the XMT
// menu's Messages and bUlletin entries send their lines, and Alt-E erases the bulletins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keydispatch.h"
#include "core/station.h"
#include "messaging/bulletins.h"
#include "messaging/msg_station.h"
#include "messaging/outgoing.h"
#include "messaging/pages.h"
#include "receive/heard_station.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"

namespace zova {

using namespace zova::transmit;
using namespace zova::messaging;
using namespace zova::app;

namespace {

using test::HeardStation;
using test::MsgStation;

// Both lists start with one line in slot 1. On the message page E empties the outgoing list and K
// the incoming one, each leaving the other alone; elsewhere both counts stay 1.
TEST(MessageKeys, EraseAndKillActOnTheMessagePageOnly) {
  struct Case {
    Page page;
    const char* key;
    int out, in;  // lines left
  } cases[] = {
      {Page::Map, "e", 1, 1}, {Page::Map, "K", 1, 1}, {Page::Msgs, "e", 0, 1}, {Page::Msgs, "k", 1, 0},
      {Page::Bltns, "E", 1, 1},
  };
  for (const auto& c : cases) {
    // Each case gets its own station, since a line erased in one case would otherwise be missing
    // from the next.
    MsgStation s;
    auto& st = s.st();
    auto& m = st.msg;
    m.OutMsg[1] = "To K1ABC    :wait  {1";
    m.OutCnt = 1;
    m.InMsg[1] = "W1AW     :hello{2";
    m.InCnt = 1;
    st.pages.Page = c.page;
    st.tx.XmitOn = false;
    st.plat.TypeAhead(c.key);
    ASSERT_TRUE(KeyDispatch(st));
    EXPECT_EQ(m.OutCnt, c.out) << PageName(c.page) << " " << c.key;
    EXPECT_EQ(m.InCnt, c.in) << PageName(c.page) << " " << c.key;
  }
}

TEST(Outgoing, XmtMenuEntries) {
  struct Case {
    const char* key;
    std::vector<std::string> want;
  } cases[] = {
      {"M", {"N0DEMO   :a message{1"}},
      {"u", {"BLN1     :a bulletin{2"}},
  };
  // Both lines are queued in each case, so the message is numbered 1 and the bulletin 2 whichever
  // key follows. Each entry must send its own kind only, and does so although XmitOn is false.
  for (const auto& c : cases) {
    MsgStation s;
    auto& st = s.st();
    st.tx.XmitOn = false;
    ASSERT_TRUE(s.Queue("N0DEMO", "a message"));
    ASSERT_TRUE(s.Queue("BLN1", "a bulletin"));
    s.ts.plat().TypeAhead(std::string("X"));
    s.ts.plat().TypeAhead(std::string(c.key));
    // One dispatch handles both keys: X opens the menu, which takes the second as its choice.
    ASSERT_TRUE(KeyDispatch(st));
    EXPECT_EQ(s.Packets(), c.want) << c.key;
  }
}

TEST(Bulletins, PageGroupsSendersAndAltEErases) {
  HeardStation s;
  auto& st = s.st();
  s.Hear("W1AW>ZOVA:BLN1     :one");
  s.Hear("W1AW>ZOVA:BLN2     :two");
  s.Hear("KB2XYZ>ZOVA:BLN1     :three");
  ShowBltns(st);
  EXPECT_EQ(st.pages.Page, Page::Bltns);
  EXPECT_FALSE(st.msg.newBltn);
  EXPECT_EQ(s.Row(2).substr(2, 32), " BULLETINS OF GENERAL INTEREST  ");
  EXPECT_EQ(s.Row(2).substr(51, 22), " alt-E to ERASE Bltns ");
  const std::vector<std::string> want = {"", "KB2XYZ> BLN1:thre", "", "W1AW> BLN1  :on", "W1AW> BLN2  :tw"};
  // The rows begin at 4. KB2XYZ stands above W1AW although it was heard last, and a blank row
  // precedes each sender's group.
  for (size_t i = 0; i < want.size(); ++i) {
    std::string row = s.Row(4 + static_cast<int>(i));
    EXPECT_EQ(row.substr(0, want[i].size()), want[i]) << i;
    // An empty prefix matches whatever the row holds, so a separator row has to be checked for
    // blanks over its whole width.
    if (want[i].empty()) {
      EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << "separator row " << i;
    }
  }
  EXPECT_EQ(st.msg.bltnSeps, 2);
  // With more lines than the page holds with separators, they are left out.
  st.msg.bltnSeps = 20;
  // The count left in bltnSeps decides here: with 20 stored, the three bulletins are drawn without
  // separators and KB2XYZ moves up from row 5 to row 4.
  ShowBltns(st);
  EXPECT_EQ(s.Row(4).substr(0, 12), "KB2XYZ> BLN1");
  EXPECT_EQ(s.Row(5).substr(0, 12), "W1AW> BLN1  ");

  // Alt-E only while the page is on view.
  st.plat.TypeAhead(std::string("\0", 1) + static_cast<char>(18));
  // The key is two characters, a zero byte and the scan code. The explicit length 1 above keeps
  // the zero byte, at which a plain string would end.
  ASSERT_TRUE(KeyDispatch(st));
  EXPECT_EQ(st.msg.BltnCnt, 0);
  EXPECT_EQ(s.Row(4).find_first_not_of(' '), std::string::npos);
}



}  // namespace
}  // namespace zova
