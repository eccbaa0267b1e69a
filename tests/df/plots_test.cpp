// The DF plots: the strength plot's order and choice of stations, the fade points with their
// names and counters, and the fade plot's rings, lines and bisectors.
#include "df/plots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "df/df_station.h"

namespace zova::test {
namespace {

using PlotsTest = DfTest;

TEST_F(PlotsTest, TheStrengthPlotPutsTheStrongerCirclesOnTopAndTheNotHeardOnesLast) {
  auto& t = st().tbl;
  t.PCnt = 3;
  // Three reports from one place: strength 5 (strong, small), 1 (weak, wide), not heard.
  t.PList[1] = RecAt(st(), 320, 175, '\\', "DFS5360/       /", '@', "151200", "KA1");
  t.PList[2] = RecAt(st(), 320, 175, '\\', "DFS1360/       /", '@', "151200", "KA2");
  t.PList[3] = RecAt(st(), 320, 175, '\\', "DFS0360/       /", '@', "151200", "KA3");
  const Pt p = PointOf(st(), t.PList[1]);
  struct Case {
    int which;
    int centre;  // the fill colour at the point: strength 5 is 11, 1 is 1, 0 (not heard) is 8
  };
  for (const Case c : {Case{1, 11}, Case{2, 8}, Case{0, 8}}) {
    cv().Cls();
    st().df.phgNoDfs = false;
    df::DfsPlot(st(), c.which);
    EXPECT_EQ(At(p.x, p.y), c.centre) << c.which;
    EXPECT_EQ(st().unit.phgMode, UnitDisplay::PhgOff);
    EXPECT_TRUE(st().df.phgNoDfs);
  }
  // Only the heard ones: the weak one's wide circle shows beyond the strong one's.
  cv().Cls();
  df::DfsPlot(st(), 1);
  const symbols::PhgCoverage weak = symbols::PhgRange("DFS1360", true);
  const int r = int(weak.R * st().view.Scale / 51);
  EXPECT_EQ(At(p.x - r + 3, p.y), 1);
  // Only the not-heard one, wider than the weakest heard one.
  cv().Cls();
  df::DfsPlot(st(), 0);
  const symbols::PhgCoverage none = symbols::PhgRange("DFS0360", true);
  EXPECT_GT(none.R, weak.R);
  EXPECT_EQ(At(p.x - r + 3, p.y), 8);
}

TEST(FadeNames, BracketPassLetterAndPoint) {
  EXPECT_EQ(df::FadeName("143", 0, 1), "(143)A1   ");
  EXPECT_EQ(df::FadeName("143", 25, 0), "(143)Z0   ");
  EXPECT_EQ(df::FadeName("14", 2, 9), "(14 )C9   ");
}

TEST_F(PlotsTest, FadePointsCountThroughThePassesAndBecomeObjects) {
  // Each point: the pass question, then the object editor: no symbol chosen, course and
  // speed kept, no comment, now, confirmed.
  const std::string editor = "\r\r\r\r\rY";
  struct Step {
    const char* answer;
    const char* name;
  };
  const Step steps[] = {{"N", "(120)A1   "}, {"\r", "(120)A2   "}, {"Y", "(123)B1   "}, {"n", "(123)B2   "}};
  for (const auto& s : steps) {
    if (std::string(s.answer) == "Y") st().tbl.Stamp = "151234";  // a new pass takes the time then
    Type(s.answer + editor);
    df::FadePoint(st());
    EXPECT_FALSE(KeysLeft()) << s.name;
    const int i = FindP(st(), s.name);
    ASSERT_GT(i, 0) << s.name;
    const Rec80& r = st().tbl.PList[static_cast<size_t>(i)];
    EXPECT_EQ(r.col(18), '+') << "an own object";
    EXPECT_EQ(r.cols(26, 43), own().cols(26, 43)) << "at the own position";
    EXPECT_EQ(r.col(44), 'o');
    EXPECT_EQ(std::string(basic::RTrim(r.from(45))), "Fade point");
    EXPECT_EQ(st().tbl.PNextTx[static_cast<size_t>(i)], 0) << "due at once";
  }
  // Points 3..9, then 0: ten names to a pass.
  auto& d = st().df;
  d.fadePoint = 9;
  Type(std::string("N") + editor);
  df::FadePoint(st());
  EXPECT_GT(FindP(st(), "(123)B0   "), 0);
  // Past "Z" the passes start at "A" again.
  d.fadePass = 25;
  Type(std::string("Y") + editor);
  df::FadePoint(st());
  EXPECT_GT(FindP(st(), "(123)A1   "), 0);
}

TEST_F(PlotsTest, TheFadePlotJoinsThePointsOfAPassAndDrawsTheirBisector) {
  auto& t = st().tbl;
  t.PCnt = 4;
  auto fade = [&](const char* name, float x, float y) {
    Rec80 r = RecAt(st(), x, y, 'o', "Fade point", '+');
    r.put(1, name);
    return r;
  };
  t.PList[1] = fade("(120)A1   ", 200, 175);
  t.PList[2] = fade("(120)A2   ", 360, 175);
  t.PList[3] = fade("(120)B1   ", 200, 300);  // another pass: not joined
  t.PList[4] = RecAt(st(), 360, 300, '-', "a station");
  df::FadePlot(st());
  const Pt a = PointOf(st(), t.PList[1]), b = PointOf(st(), t.PList[2]), c = PointOf(st(), t.PList[3]);
  EXPECT_EQ(At(a.x - 8, a.y), 15) << "a ring round each fade point";
  EXPECT_EQ(At(c.x - 8, c.y), 15);
  EXPECT_EQ(At(a.x + 40, a.y), 9) << "the line between the points of one pass";
  const int mx = (a.x + b.x) / 2;
  EXPECT_EQ(At(mx + 4, a.y), 10) << "the ring at its middle";
  // The perpendicular, dashed 0x0FF0: steps 4..11 of every 16 drawn.
  EXPECT_EQ(At(mx, a.y - 8), 15);
  EXPECT_EQ(At(mx, a.y + 8), 15);
  EXPECT_EQ(At(mx, a.y - 14), 0);
  EXPECT_EQ(At(mx, a.y - 24), 15);
  EXPECT_EQ(At(c.x + 40, c.y), 0) << "no line to the other pass or to a station";
  EXPECT_EQ(At(320, 300), 0);
}

}  // namespace
}  // namespace zova::test
