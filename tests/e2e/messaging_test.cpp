// Two stations on one simulated radio channel, each on its own tncsim: a message with its
// ack and the release of the next queued line, a duplicate copy acknowledged again, and a
// bulletin on the other station's bulletin page.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool HasRow(const std::string& dump, const std::string& start) {
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(start, 0) == 0) return true;
  return false;
}

TEST(Messaging, TwoStationsExchangeMessagesAcksAndABulletin) {
  TempDir tmpA, tmpB, chan;
  LiveStation a(tmpA), b(tmpB);
  const std::vector<std::string> onChannel{"--channel", chan.path().string()};
  ASSERT_EQ(a.Start(onChannel), "");
  const std::string started = Ddhhmm(0);
  ASSERT_EQ(b.Start(onChannel, {{1, "KB2XYZ    " + started + " @" + started + "/3848.00N/09731.00W-second station"},
                                {2, "KB2XYZ    " + started + " @" + started + "/station B on the channel"}}),
            "");
  const std::string msg1 = "conv\tN0DEMO>ZOVA,RELAY:KB2XYZ   :hello from a{1";
  const std::string msg2 = "conv\tN0DEMO>ZOVA,RELAY:KB2XYZ   :second line{2";
  const std::string ack1 = "conv\tKB2XYZ>ZOVA,RELAY:N0DEMO   :ack1";
  const std::string ack2 = "conv\tKB2XYZ>ZOVA,RELAY:N0DEMO   :ack2";

  // A queues two lines to B with transmission off (CONTROLS Xmt), the second addressed by
  // the proposal; then transmission goes on and the next tick sends the first line only.
  a.zova().Send("key C\nkey X\nkey S\ntype KB2XYZ\ntype hello from a\nkey S\ntype\ntype second line\nkey C\nkey X\n");
  ASSERT_TRUE(WaitUntil([&] { return a.LogText().find(msg1) != std::string::npos; }, 30)) << a.LogText();
  // B stores it and acknowledges it at once; the ack makes A send the second line.
  ASSERT_TRUE(WaitUntil([&] { return b.LogText().find(ack1) != std::string::npos; }, 10)) << b.LogText();
  ASSERT_TRUE(WaitUntil([&] { return a.LogText().find(msg2) != std::string::npos; }, 10)) << a.LogText();
  EXPECT_EQ(CountOf(a.LogText(), msg1), 1) << "acknowledged before any retry\n" << a.LogText();
  ASSERT_TRUE(WaitUntil([&] { return b.LogText().find(ack2) != std::string::npos; }, 10)) << b.LogText();

  // A's page marks both lines; B's page shows both messages.
  std::string screenA = a.Text("a1.txt", "wait 1\n");
  EXPECT_TRUE(HasRow(screenA, "To KB2XYZ   :*ACK* from a ")) << screenA;
  EXPECT_TRUE(HasRow(screenA, "To KB2XYZ   :*ACK*  line ")) << screenA;
  std::string screenB = b.Text("b1.txt");
  EXPECT_TRUE(HasRow(screenB, "Fm N0DEMO   :hello from a ")) << screenB;
  EXPECT_TRUE(HasRow(screenB, "Fm N0DEMO   :second line ")) << screenB;

  // A bulletin from A appears on B's bulletin page.
  a.zova().Send("key S\ntype BLN1\ntype club meeting friday\n");
  ASSERT_TRUE(WaitUntil([&] { return a.LogText().find("N0DEMO>ZOVA,RELAY:BLN1     :club meeting friday{3") !=
                                     std::string::npos; }, 20))
      << a.LogText();
  std::string bltns;
  int n = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        bltns = b.Text("bltn" + std::to_string(n++) + ".txt", "key B\n");
        return HasRow(bltns, "N0DEMO> BLN1:club meeting friday ");
      },
      20))
      << bltns;
  EXPECT_EQ(CountOf(b.LogText(), "BLN1"), 0) << "bulletins are not acknowledged\n" << b.LogText();

  // The next line waits for no tick: it goes out as the ack is read, before the line heard
  // right after the ack (a message to A, which A acknowledges as it reads it).
  a.zova().Send("key S\ntype W3ABC\ntype first to w3abc\nkey S\ntype\ntype second to w3abc\n");
  const std::string first3 = "conv\tN0DEMO>ZOVA,RELAY:W3ABC    :first to w3abc{4";
  const std::string second3 = "conv\tN0DEMO>ZOVA,RELAY:W3ABC    :second to w3abc{5";
  const std::string ackOfA = "conv\tN0DEMO>ZOVA,RELAY:W3ABC    :ack7";
  ASSERT_TRUE(WaitUntil([&] { return a.LogText().find(first3) != std::string::npos; }, 20)) << a.LogText();
  screenA = a.Text("a2.txt");  // both lines are queued once the keys are taken
  ASSERT_TRUE(HasRow(screenA, "To W3ABC    :second to w3abc")) << screenA;
  a.Hear("W3ABC>ZOVA:N0DEMO   :ack4\nW3ABC>ZOVA:N0DEMO   :are you there{7");
  ASSERT_TRUE(WaitUntil([&] { return a.LogText().find(ackOfA) != std::string::npos; }, 10)) << a.LogText();
  ASSERT_TRUE(WaitUntil([&] { return a.LogText().find(second3) != std::string::npos; }, 10)) << a.LogText();
  EXPECT_LT(a.LogText().find(second3), a.LogText().find(ackOfA)) << "the next line waits for no tick\n" << a.LogText();

  a.zova().Send("key C\nkey X\n");  // A goes quiet

  // A copy of the first message heard again: acknowledged again, counted, stored once.
  b.Hear("N0DEMO>ZOVA,RELAY:KB2XYZ   :hello from a{1");
  ASSERT_TRUE(WaitUntil([&] { return CountOf(b.LogText(), ack1) == 2; }, 10)) << b.LogText();
  screenB = b.Text("b2.txt");
  EXPECT_NE(screenB.find("DUPE[1] N0DEMO>ZOVA,RELAY:KB2XYZ   :hello from a{1"), std::string::npos) << screenB;
  screenB = b.Text("b3.txt", "key R\n");
  EXPECT_EQ(CountOf(screenB, "Fm N0DEMO   :hello from a "), 1) << screenB;

  EXPECT_EQ(a.End(), 0) << a.zova().Output();
  EXPECT_EQ(b.End(), 0) << b.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
