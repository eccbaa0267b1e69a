// Bulletins: the key, the sorted table with duplicates, replacements and the full table,
// the page with its separators, and own bulletins entering the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "messaging/bulletins.h"
#include "messaging/msg_station.h"
#include "messaging/outgoing.h"
#include "receive/heard_station.h"

namespace zova {

using namespace zova::messaging;
using namespace zova::receive;

namespace {

using test::HeardStation;

std::vector<std::string> Table(Station& st) {
  std::vector<std::string> out;
  for (int k = 1; k <= st.msg.BltnCnt; ++k) out.push_back(std::string(st.msg.Bltn[k].trimmed()));
  return out;
}

TEST(Bulletins, KeyBySenderLength) {
  struct Case {
    std::string source, addressee, key;
  } cases[] = {
      {"W1AW      ", "BLN3", "W1AW> BLN3  "},
      {"N0DEMO    ", "BLN3", "N0DEMO> BLN3"},
      {"KB2XYZ-", "BLN3", "KB2XYZ->BLN3"},   // 7 characters: "B" + "LN3"
      {"KB2XYZ-12", "BLN3", "KB2XYZ-12>B3"},  // 9: "B" + the last character
      {"KB2XYZ-123", "BLN3", "KB2XYZ-12>B3"}, // counted at most 9
  };
  for (const auto& c : cases) EXPECT_EQ(BltnKey(c.source, c.addressee), c.key) << c.source;
}

TEST(Bulletins, SortedStoredOnceAndReplacedInPlace) {
  HeardStation s;
  auto& st = s.st();
  s.Hear("W1AW>ZOVA:BLN2     :second from w1aw{4");
  s.Hear("KB2XYZ>ZOVA:BLN1     :net tonight");
  s.Hear("W1AW>ZOVA:BLN1     :first from w1aw");
  EXPECT_EQ(Table(st), (std::vector<std::string>{"KB2XYZ> BLN1:net tonigh", "W1AW> BLN1  :first from w1a",
                                                 "W1AW> BLN2  :second from w1aw"}));
  EXPECT_TRUE(st.msg.newBltn);
  EXPECT_TRUE(s.Packets().empty()) << "bulletins are not acknowledged";
  EXPECT_EQ(st.msg.InCnt, 0);
  // Heard again: stored once. Changed under the same sender and number: replaced in place.
  st.msg.newBltn = false;
  s.Hear("W1AW>ZOVA:BLN2     :second from w1aw{4");
  EXPECT_FALSE(st.msg.newBltn);
  EXPECT_EQ(st.msg.BltnCnt, 3);
  s.Hear("W1AW>ZOVA:BLN1     :a changed text{5");
  EXPECT_EQ(Table(st), (std::vector<std::string>{"KB2XYZ> BLN1:net tonigh", "W1AW> BLN1  :a changed text",
                                                 "W1AW> BLN2  :second from w1aw"}));
}

TEST(Bulletins, FullTableKeepsTheFirst23InOrder) {
  HeardStation s;
  auto& st = s.st();
  for (int i = 1; i <= 23; ++i) {
    std::string call = "K" + std::string(1, static_cast<char>('A' + i)) + "1AA";  // KB1AA .. KX1AA
    s.Hear(call + ">ZOVA:BLN1     :text{1");
  }
  ASSERT_EQ(st.msg.BltnCnt, 23);
  ASSERT_EQ(Table(st).back().substr(0, 5), "KX1AA");
  struct Case {
    std::string sender;
    bool kept;
  } cases[] = {
      {"KZ1AA", false},  // sorts last: not kept
      {"KA1AA", true},   // sorts first: pushes out the last
  };
  for (const auto& c : cases) {
    s.Hear(c.sender + ">ZOVA:BLN1     :text{1");
    auto t = Table(st);
    EXPECT_EQ(t.size(), 23u) << c.sender;
    EXPECT_EQ(t.front().substr(0, 5) == c.sender || t.back().substr(0, 5) == c.sender, c.kept) << c.sender;
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end())) << c.sender;
  }
  EXPECT_EQ(Table(st).back().substr(0, 5), "KW1AA");
}

TEST(Bulletins, OwnBulletinEntersTheTableWhenPassed) {
  HeardStation s;
  auto& st = s.st();
  ASSERT_TRUE(s.Queue("BLN1", "club meeting friday"));
  EXPECT_EQ(s.Packets(), std::vector<std::string>{"BLN1     :club meeting friday{1"});
  EXPECT_EQ(Table(st), std::vector<std::string>{"KB1ABC-9>BN1:club meeting friday"});
  // Nobody acknowledges it: it keeps going out, and stays one record.
  s.ts.clock().Advance(20);
  MsgPass(st, "");
  EXPECT_EQ(s.Count("club meeting"), 2);
  EXPECT_EQ(st.msg.BltnCnt, 1);
}

}  // namespace
}  // namespace zova
