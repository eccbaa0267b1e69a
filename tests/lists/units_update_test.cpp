// A position update on the map: the station is drawn over at its old place (a blue trace) and
// at its new one.
#include "symbols/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "lists/maintenance.h"
#include "maps/maps.h"
#include "maps/view.h"
#include "symbols/units_station.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::decode;
using namespace zova::symbols;
using namespace zova::maps;
using namespace zova::lists;

namespace {

using namespace zova::test;

// Draws one station at its old place, feeds in a newer position and reads single pixels back from
// the screen. On the map page the old symbol ends in colour 1 and the new one in colour 15 with
// its call beside it; on the posits page the old pixels stay 15 and the new place stays 0.
class UnitUpdateTest : public UnitsTest {};

TEST_F(UnitUpdateTest, PositionUpdateLeavesABlueTraceAtTheOldPlace) {
  struct Case {
    Page page;
    bool drawn;
  };
  const Case cases[] = {{Page::Map, true}, {Page::Posits, false}};
  for (const auto& c : cases) {
    // A fresh station for each page keeps one page's pixels out of the other's checks.
    test::TestStation ts;
    Station& s = ts.st();
    SetView(s, 64);
    s.tbl.Stamp = "151200";
    s.tbl.RecStamp = "151200 ";
    s.pages.Page = c.page;
    AddP(s, Call10("W1AW"));
    const Rec80 before = RecAt(s, 200, 150, '/', "old place");
    const Rec80 after = RecAt(s, 300, 220, '/', "new place");
    s.tbl.PList[1] = before;
    DrawAllUnits(s);
    PositUpdate(s, 1, after);
    const Pt a = PointOf(s, before), b = PointOf(s, after);
    auto& scr = s.scr();
    EXPECT_EQ(scr.Point(a.x, a.y), c.drawn ? 1 : 15) << PageName(c.page);
    EXPECT_EQ(scr.Point(a.x - 1, a.y), c.drawn ? 1 : 15) << PageName(c.page);
    EXPECT_EQ(scr.Point(b.x, b.y), c.drawn ? 15 : 0) << PageName(c.page);
    EXPECT_EQ(scr.Point(b.x - 1, b.y), c.drawn ? 15 : 0) << PageName(c.page);
    // Text cells count as 8 pixels wide and 14 high, so the point becomes a row and a column; the
    // call starts two columns right of it.
    if (c.drawn) {
      EXPECT_EQ(scr.TextRow((b.y + 1) / 14).substr(size_t(b.x / 8 + 2), 4), "W1AW");
    }
  }
}

}  // namespace
}  // namespace zova
