// The DF and propagation tools through the keys, with the hooks the station installs: the
// INPUTS entries, the PLOTS entries, and F5's fade point on the map page only.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/keydispatch.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "platform/keys.h"
#include "symbols/units_station.h"
#include "test_station.h"

namespace zova {
namespace {

class DfKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InstallHooks(st());
    test::SetView(st(), 32);
    auto& t = st().tbl;
    t.Stamp = "151200";
    t.RecStamp = "151200 ";
    t.PosStamp = "@151200z";
    st().pages.Page = Page::Map;
    t.PList[0] = Call10("N0CALL") + "151200 @151200z3832.00N/09728.00W-home";
    st().view.CurLat = 38.54f;
    st().view.CurLon = 97.46f;
  }
  Station& st() { return ts_.st(); }
  // Keys typed ahead, each a character ("\r" Enter) or an extended key; then dispatched.
  void Keys(const std::string& keys, const std::string& ext = "") {
    for (char c : keys) ts_.plat().TypeAhead(std::string(1, c));
    if (!ext.empty()) ts_.plat().TypeAhead(ext);
    while (ts_.plat().KeyWaiting()) app::KeyDispatch(st());
  }
  test::TestStation ts_{test::Files::InMemory};
};

TEST_F(DfKeysTest, TheInputsEntries) {
  Keys("IH100\r");
  EXPECT_EQ(st().unit.navCourse, 100);
  Keys("ID45R\r5T\r");
  EXPECT_EQ(std::string(st().tbl.PList[0].cols(44, 60)), "\\100e   /145/905/");  // the heading in 45-47
  EXPECT_EQ(st().df.burst, 5);
  Keys("IP25\r80\r6\r\r");
  EXPECT_EQ(std::string(st().tbl.PList[0].cols(45, 52)), "PHG5360/");
}

TEST_F(DfKeysTest, ThePlotsEntriesDrawOverTheMap) {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/data/SYSTEM/CAPGRID.dat", std::ios::binary);
  ts_.files().Put("SYSTEM/CAPGRID.dat", std::string(std::istreambuf_iterator<char>(in), {}));
  Keys("MPC");
  EXPECT_EQ(st().scr().TextRow(4).substr(0, 13), " CAP ICT 167 ");
  EXPECT_EQ(st().scr().TextRow(25).find("not available"), std::string::npos);
  // The other entries leave no mode behind them.
  for (char k : std::string("DHNFP")) {
    Keys(std::string("MP") + k);
    EXPECT_EQ(st().unit.phgMode, UnitDisplay::PhgOff) << k;
    EXPECT_EQ(st().scr().TextRow(25).find("not available"), std::string::npos) << k;
  }
}

TEST_F(DfKeysTest, F5DropsAFadePointOnTheMapPageOnly) {
  st().pages.Page = Page::Posits;
  Keys("", keys::Ext(keys::kF5));
  EXPECT_EQ(st().tbl.PCnt, 0);
  st().pages.Page = Page::Map;
  ts_.plat().TypeAhead(keys::Ext(keys::kF5));
  Keys("N\r\r\r\r\rY");
  ASSERT_EQ(st().tbl.PCnt, 1);
  EXPECT_EQ(std::string(st().tbl.PList[1].cols(1, 10)), "(120)A1   ");
}

}  // namespace
}  // namespace zova
