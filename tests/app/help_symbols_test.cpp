// The help page from the key dispatcher's help: the command keys listed, and S showing the
// symbol chart.
#include "symbols/symbols.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/help.h"
#include "core/station.h"
#include "platform/keys.h"
#include "symbols/menus.h"
#include "symbols/symbols_station.h"
#include "test_station.h"

namespace zova {

using namespace zova::symbols;
using namespace zova::app;

namespace {

using namespace zova::test;

// Adds nothing to SymbolsTest, which supplies st(), cv() and ts_; the class is here so that these
// tests run under a suite name of their own.
class HelpChartTest : public SymbolsTest {};

TEST_F(HelpChartTest, TheHelpPageListsTheKeysAndShowsTheChartOnS) {
  ShowHelpPage(st());
  const std::string dump = cv().TextDump();
  for (const char* text :
       {"DISPLAY SCREENS:", "OTHER COMMANDS:", "SPECIAL FUNCTIONS:", "MAJOR MENUS:",
        "MSG TRAFFIC CMDS:", "ALTERNATE KEYS:", "A - ALL BCNS", "D - Digi's used",
        "J - Just one symbol", "Q - Quit", "X - XMT packets", "R - READ Messages",
        "alt-S SETUP and CONFIG save", "F1  - HELP menu (or ?)", "F9  - Center map on all stations",
        "TAB - Shows CONTROLS and SETUP", "Home            - Home screen to cursor.",
        "ENTER or (+/-)  - Hook/Unhook (select) station. (+/- cycle through all objects)",
        "SpaceBar # or * - Display MAP (#/* will display only OBJ's marked on P-List)",
        "S - SYMBOL chart"}) {
    EXPECT_NE(dump.find(text), std::string::npos) << text;
  }
  // The wording is chosen when the page is drawn, so it is drawn again after the switch: the A
  // entry then reads ALL DX spots where it read ALL BCNS before.
  st().mode.DxMode = true;
  ShowHelpPage(st());
  EXPECT_NE(cv().TextDump().find("A - ALL DX spots"), std::string::npos);

  struct Case {
    std::string key;
    bool chart;
  };
  for (const Case& c : {Case{"s", true}, Case{"S", true}, Case{"Q", false}}) {
    SCOPED_TRACE(c.key);
    st().pages.Page = Page::Map;
    ts_.plat().TypeAhead(c.key);
    // The chart waits for a key of its own, so S needs the extra space to end HelpPage, while Q
    // ends it at once. A key too many would be left for the InKey check below.
    if (c.chart) ts_.plat().TypeAhead(" ");
    HelpPage(st());
    EXPECT_EQ(st().pages.Page, Page::Map);
    // Comparing with c.chart tests both directions. Q runs last, when the screen still holds the
    // chart of the case before, so it also shows that the help page replaces it.
    EXPECT_EQ(cv().TextRow(1).substr(0, 15) == "ASCII ORDER OF ", c.chart);
    EXPECT_EQ(cv().TextDump().find("MAJOR MENUS:") != std::string::npos, !c.chart);
    EXPECT_EQ(ts_.plat().InKey(), "");
  }
}

}  // namespace
}  // namespace zova
