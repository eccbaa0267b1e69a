// Selecting stations in the running program: Enter hooks the station under the map cursor
// and shows it on the bottom lines, Enter again lets it go; Find on the POSITS page selects
// a row whose hooked commands then act on it.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

TEST(Hooks, EnterOnTheMapHooksAndUnhooksTheStationUnderTheCursor) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  // A station on the demo map's centre, where Escape puts the cursor.
  s.Hear("KC0HOK>ZOVA,RELAY*:!3830.00N/09730.00W-hook me");
  // Zoomed in on it (the own station, 18 miles north, is then off the map).
  std::string map = s.Text("map.txt", "wait 2\nkey SPACE\nwait 1\nkey ESC\nkey PGDN\nkey PGDN\nkey PGDN\nkey PGDN\nwait 1\n");
  for (int k = 0; k < 10 && map.find("KC0HOK") == std::string::npos; ++k)
    map = s.Text("map" + std::to_string(k) + ".txt", "wait 1\nkey SPACE\n");
  ASSERT_NE(map.find("KC0HOK"), std::string::npos) << map;
  std::string hooked = s.Text("hooked.txt", "key ESC\nkey ENTER\n");
  ASSERT_FALSE(hooked.empty());
  EXPECT_EQ(Row(hooked, 22).substr(0, 14), " Hooked KC0HOK") << hooked;
  EXPECT_EQ(Row(hooked, 23).substr(0, 26), " Pos:!******/3830.00N/0973") << hooked;
  EXPECT_NE(Row(hooked, 24).find("Bcn:"), std::string::npos) << hooked;
  EXPECT_NE(Row(hooked, 25).find("HOOKED CMDS:"), std::string::npos) << hooked;

  std::string free = s.Text("free.txt", "key ENTER\n");
  EXPECT_EQ(Row(free, 22).substr(0, 14), " Cursr@ KC0HOK") << free;
  EXPECT_EQ(Row(free, 25).find("HOOKED CMDS:"), std::string::npos) << free;

  // On the POSITS page, Find selects the station's row; its commands mark it (#).
  std::string marked = s.Text("marked.txt", "key P\nkey O\nkey F\ntype kc0h\nkey ENTER\nkey #\n");
  bool found = false;
  for (int r = 6; r <= 22; ++r) {
    if (Row(marked, r).rfind("KC0HOK", 0) == 0) {
      EXPECT_EQ(Row(marked, r).substr(9, 1), "#") << marked;
      found = true;
    }
  }
  EXPECT_TRUE(found) << marked;
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
