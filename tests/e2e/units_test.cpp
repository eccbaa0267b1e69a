// Stations heard through tncsim appear on the map page with their labels, and move there
// when they report again.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

// Row and column (1-based) of text on the screen dump, {0, 0} when it is not there.
std::pair<int, int> Where(const std::string& dump, const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    auto c = Row(dump, r).find(text);
    if (c != std::string::npos) return {r, static_cast<int>(c) + 1};
  }
  return {0, 0};
}

TEST(MapUnits, HeardStationsAreDrawnAndMove) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");

  s.Hear("KX0ZZZ-9>ZOVA,WIDE*:@" + Ddhhmm(-360) + "z3730.00N/09900.00W>090/045 eastbound");
  std::string first = s.Text("first.txt", "wait 2\nkey SPACE\nwait 1\n");
  // Two degrees east (about 110 statute miles at this latitude: 7 columns at range 512).
  s.Hear("KX0ZZZ-9>ZOVA,WIDE*:@" + Ddhhmm(-60) + "z3730.00N/09700.00W>090/045 eastbound");
  std::string second = s.Text("second.txt", "wait 2\n");
  auto a = Where(first, "KX0ZZZ-9"), b = Where(second, "KX0ZZZ-9");
  ASSERT_NE(a.first, 0) << first;
  ASSERT_NE(b.first, 0) << second;
  EXPECT_EQ(a.first, b.first) << "same latitude, same row";
  EXPECT_GT(b.second, a.second + 4) << "moved east on the map";
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
