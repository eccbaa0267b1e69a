// The tick's quiet-channel step in DX mode: the spot listing is sorted once no line has come
// from the TNC for more than 9 seconds, and its page on view shows it sorted.
#include <gtest/gtest.h>

#include <string>

#include "app/tick.h"
#include "core/station.h"
#include "dx/cluster.h"
#include "lists/pages.h"
#include "transmit/tx_station.h"

namespace zova {

namespace {

const std::string kLow = "  14025.0  JA1XYZ             14-Jun-97  2131Z CW loud into the midwest      <K3DEMO>";
const std::string kHigh = "  28450.0  LU8ABC             14-Jun-97  2131Z SSB 10m open to the south     <K0KS>";

TEST(DxTick, TheSpotListingIsSortedWhenTheChannelIsQuiet) {
  test::TxStation s;
  Station& st = s.st();
  st.mode.DxMode = true;
  ASSERT_TRUE(dx::DxShow(st, kLow));
  ASSERT_TRUE(dx::DxShow(st, kHigh));
  st.core.LastCmd = "D";
  lists::ShowDigis(st);
  ASSERT_EQ(st.scr().TextRow(6).substr(1, 9), "  14025.0");

  st.rx.lineAt = st.Timer() - 5;
  app::Tick(st);
  EXPECT_EQ(std::string(st.tbl.LPath[1].cols(2, 10)), "  14025.0") << "lines came a moment ago";

  st.rx.lineAt = st.Timer() - 10;
  app::Tick(st);
  EXPECT_EQ(std::string(st.tbl.LPath[1].cols(2, 10)), "  28450.0");
  EXPECT_EQ(st.scr().TextRow(6).substr(1, 9), "  28450.0") << "the page on view shows the order";
  EXPECT_EQ(st.dx.listNewAt, -1);

  // Outside DX mode nothing is sorted.
  st.mode.DxMode = false;
  st.dx.listNewAt = st.Timer();
  std::swap(st.tbl.LPath[1], st.tbl.LPath[2]);
  app::Tick(st);
  EXPECT_EQ(std::string(st.tbl.LPath[1].cols(2, 10)), "  14025.0");
}

}  // namespace
}  // namespace zova
