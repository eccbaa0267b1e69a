// The help pages behind F1 and "?": the second page of keys and menus, the way between the
// pages and back, and the path help that the U key shows from the station directory.
#include "app/help.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/keydispatch.h"
#include "core/station.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {

using namespace zova::app;

namespace {

TEST(HelpPages, KeysPageListsTheAlternateKeysAndTheMenus) {
  test::TestStation ts;
  ShowKeysPage(ts.st());
  const std::string dump = ts.st().scr().TextDump();
  for (const char* text : {"ALTERNATE KEYS:", "alt-A  ALL DX call areas", "alt-E  Erase ALL bulletins",
                           "alt-S  SETUP", "ctrl-N NETCON", "LESS USED KEYS:", "F7     25 or 43 line screen",
                           "Z      cycle objects", "C  CONTROLS: Bands> DR Filters> K/m Log Xmt Uplnks cW",
                           "J  SHOW JUST: Latest Mobiles WX or Symbol", "W  WX cmds:", "MOUSE",
                           "right: the ZOOM bar (left on a factor zooms)"})
    EXPECT_NE(dump.find(text), std::string::npos) << text;
}

TEST(HelpPages, SAndKMoveBetweenThePagesAndAnyOtherKeyGoesBack) {
  struct Case {
    std::vector<std::string> keys;
    std::string lastShown;  // a text of the page on view when the leaving key came
  };
  const Case cases[] = {
      {{"Q"}, "MAJOR MENUS:"},
      {{"k", "x"}, "LESS USED KEYS:"},
      {{"K", "S", keys::Ext(keys::kF1)}, "ASCII ORDER OF "},
      {{"s", "K", " "}, "LESS USED KEYS:"},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& st = ts.st();
    st.pages.Page = Page::Latest;
    // The screen keeps the page that was up when the leaving key came.
    for (const auto& k : c.keys) ts.plat().TypeAhead(k);
    HelpPage(st);
    EXPECT_NE(st.scr().TextDump().find(c.lastShown), std::string::npos) << c.keys.size() << " " << c.lastShown;
    EXPECT_EQ(st.pages.Page, Page::Latest);
    EXPECT_EQ(ts.plat().InKey(), "") << "the help took every key";
  }
}

TEST(PathHelp, ShownFromTheStationDirectoryBelowTheStatusField) {
  test::TestStation ts;
  Station& st = ts.st();
  st.scr().Print(5, 1, "map text");
  EXPECT_FALSE(ShowPathHelp(st)) << "no help file";
  EXPECT_EQ(st.scr().TextRow(5).substr(0, 8), "map text") << "nothing is cleared without the file";

  std::filesystem::create_directories(ts.dir() / "SYSTEM");
  {
    std::ofstream out(ts.dir() / "SYSTEM" / "UNPROTO.sys");
    out << "first line\r\n";
    for (int i = 2; i <= 30; ++i) out << "line " << i << "\n";
  }
  ASSERT_TRUE(ShowPathHelp(st));
  EXPECT_EQ(st.scr().TextRow(1), std::string(80, ' '));
  EXPECT_EQ(st.scr().TextRow(2).substr(0, 11), "first line ");
  EXPECT_EQ(st.scr().TextRow(22).substr(0, 8), "line 21 ");
  // The status lines and the prompt row stay free for the path command.
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(st.scr().TextRow(r), std::string(80, ' ')) << r;
}

}  // namespace
}  // namespace zova
