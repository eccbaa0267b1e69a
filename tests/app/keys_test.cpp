// Message keys through the key dispatcher: E and K act on the message page only, and the XMT
// menu's Messages and bUlletin entries send their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keydispatch.h"
#include "core/station.h"
#include "messaging/msg_station.h"
#include "messaging/outgoing.h"
#include "messaging/pages.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"

namespace zova {

using namespace zova::transmit;
using namespace zova::messaging;
using namespace zova::app;

namespace {

using test::MsgStation;

TEST(MessageKeys, EraseAndKillActOnTheMessagePageOnly) {
  struct Case {
    const char* page;
    const char* key;
    int out, in;  // lines left
  } cases[] = {
      {"MAP", "e", 1, 1}, {"MAP", "K", 1, 1}, {"MSGS", "e", 0, 1}, {"MSGS", "k", 1, 0}, {"BLTNS", "E", 1, 1},
  };
  for (const auto& c : cases) {
    MsgStation s;
    auto& st = s.st();
    auto& m = st.msg;
    m.OutMsg[1] = "To K1ABC    :wait  {1";
    m.OutCnt = 1;
    m.InMsg[1] = "W1AW     :hello{2";
    m.InCnt = 1;
    st.tbl.Page = c.page;
    st.tx.XmitOn = false;
    st.plat.TypeAhead(c.key);
    ASSERT_TRUE(KeyDispatch(st));
    EXPECT_EQ(m.OutCnt, c.out) << c.page << " " << c.key;
    EXPECT_EQ(m.InCnt, c.in) << c.page << " " << c.key;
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
  for (const auto& c : cases) {
    MsgStation s;
    auto& st = s.st();
    st.tx.XmitOn = false;
    ASSERT_TRUE(s.Queue("N0DEMO", "a message"));
    ASSERT_TRUE(s.Queue("BLN1", "a bulletin"));
    s.ts.plat().TypeAhead(std::string("X"));
    s.ts.plat().TypeAhead(std::string(c.key));
    ASSERT_TRUE(KeyDispatch(st));
    EXPECT_EQ(s.Packets(), c.want) << c.key;
  }
}


}  // namespace
}  // namespace zova
