// The national grid reference readout on row 4 of the cursor readout, with its box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "decode/decode_station.h"
#include "decode/gridsquare.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "maps/overlay.h"
#include "maps/view.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::decode;
using namespace zova::maps;

namespace {

using namespace zova::test;

TEST(NgrReadout, PrintsRowFourWithItsBox) {
  DecodeStation s;
  auto& scr = s.st().scr();
  const int h = scr.CellHeight();
  NgrReadout(s.st(), 0.1f, 51.5f);
  EXPECT_EQ(s.t().InProc, "in NGR");
  EXPECT_EQ(scr.TextRow(4).substr(0, 16), " NGR TQ 319 797 ");
  EXPECT_EQ(scr.Point(0, 4 * h - 1), 11);
  EXPECT_EQ(scr.Point(123, 3 * h - 1), 11);

  // Outside the grid: the row is blanked and the position readout's box drawn again.
  scr.Cls();
  NgrReadout(s.st(), 9.0f, 61.0f);
  EXPECT_EQ(scr.TextRow(4).substr(0, 15), std::string(15, ' '));
  EXPECT_EQ(scr.Point(0, 0), 12);
  EXPECT_EQ(scr.Point(123, 3 * h - 1), 12);
  EXPECT_EQ(scr.Point(0, 4 * h - 1), 0) << "no row-4 box";
}

}  // namespace
}  // namespace zova
