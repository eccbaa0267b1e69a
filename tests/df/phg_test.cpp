// The PHG group: the digits from the operator's answers, the group written into a record,
// the entry dialog, and the PHG circle plot over the map.
#include "df/phg.h"

#include <gtest/gtest.h>

#include "df/df_station.h"
#include "df/plots.h"
#include "symbols/units.h"

namespace zova::test {
namespace {

// The digits code power as its square root (25 W is 5), height as doublings of 10 ft (80 ft is 3),
// gain in dB, and direction in steps of 45 degrees. Values too large stop at 9, or at 8 for
// direction. In mode 0 the first digit is the typed strength, held to 0-9, and an empty answer is
// 0.
TEST(PhgGroup, DigitsFromTheAnswers) {
  struct Case {
    int mode;
    df::PhgAnswers a;
    const char* digits;
  };
  const Case cases[] = {
      {1, {"25", "80", "6", ""}, "5360"},    // 25 W, 80 ft, 6 dB, omni
      {1, {"", "", "", ""}, "3130"},         // the defaults: 10 W, 20 ft, 3 dB, omni
      {1, {"1", "", "", ""}, "1130"},
      {1, {"0", "", "", ""}, "0130"},
      {1, {"-10", "-10", "-3", "-90"}, "0000"},
      {1, {"1e9", "1e9", "1e9", "360"}, "9998"},
      {1, {"abc", "x", "dB", "north"}, "3130"},  // not numbers: the defaults
      {1, {"100", "5", "2.5", "400"}, "9021"},   // 5 ft is no height; 400 degrees is 40
      {1, {"", "", "12", "45"}, "3191"},
      {0, {"7", "", "", ""}, "7130"},        // DFS: the signal strength first
      {0, {"", "", "", ""}, "0130"},         // not heard
      {0, {"12", "", "", ""}, "9130"},
      {0, {"-3", "", "", ""}, "0130"},
  };
  for (const auto& c : cases) EXPECT_EQ(df::PhgDigits(c.mode, c.a), c.digits) << c.a.first << " " << c.a.direction;
}

// The group and its slash take columns 45-52, so what follows starts at 53. Course and speed or an
// earlier group fill the same columns and are overwritten, while a plain comment is moved right.
TEST(PhgGroup, TheGroupGoesIntoTheRecord) {
  const std::string head = Call10("N0CALL") + "151200 @151200z3800.00N/07700.00W";
  struct Case {
    const char* what;
    std::string from44;
    int mode;
    std::string after;  // from column 44
  };
  const Case cases[] = {
      {"comment from 45 moves to 53", "-home station", 1, "-PHG3130/home station"},
      {"course and speed: 53 on kept", ">090/030/mobile", 1, ">PHG3130/mobile"},
      {"a group replaced", "-PHG5360/home", 1, "-PHG3130/home"},
      {"a DFS group becomes PHG", "\\DFS2360/       /", 1, "\\PHG3130/       /"},
      {"DFS for an omni report", "\\090/030/       /", 0, "\\DFS3130/       /"},
      {"an area object keeps its shape", "l305/710", 1, "l305/710"},
  };
  for (const auto& c : cases) {
    Rec80 rec(head + c.from44);
    df::ApplyPhg(rec, c.mode, "3130");
    EXPECT_EQ(std::string(rec.trimmed().substr(43)), c.after) << c.what;
    EXPECT_EQ(rec.cols(1, 43), Rec80(head).cols(1, 43)) << c.what;
  }
  // A long comment keeps what fits.
  Rec80 full(head + "-" + std::string(36, 'c'));
  // Of the 36 letters 28 remain, since columns 53 to 80 hold no more; the last 8 are cut.
  df::ApplyPhg(full, 1, "3130");
  EXPECT_EQ(std::string(full.from(53)), std::string(28, 'c'));
}

using PhgTest = DfTest;

TEST_F(PhgTest, TheEntryAsksFourQuestionsAndTheReportIsRefreshed) {
  st().tx.PosNext = st().Timer() + 500;
  // 25 W, 80 ft, 6 dB and Enter for omni give 5360.
  Type("25\r80\r6\r\r");
  df::OwnPhgEntry(st());
  EXPECT_EQ(std::string(own().trimmed().substr(43)), "-PHG5360/home station");
  EXPECT_LE(st().tx.PosNext, st().Timer());
  EXPECT_FALSE(KeysLeft());
}

TEST_F(PhgTest, ThePlotDrawsEveryCircleOnceAndLeavesTheDfsGroupsToTheStrengthPlot) {
  auto& t = st().tbl;
  t.PCnt = 2;
  t.PList[1] = RecAt(st(), 200, 175, '-', "PHG5360/fixed");
  t.PList[2] = RecAt(st(), 450, 175, '\\', "DFS2360/       /", '@', "151200", "KD0DF");
  own() = RecAt(st(), 320, 100, '-', "home");
  // Reads the circle's leftmost point, its radius scaled to pixels as the map is, and takes the
  // brightest of three neighbouring pixels because rounding can shift the edge by one. A result of
  // 0 means no circle there.
  auto edge = [&](int i) {
    const Pt p = PointOf(st(), t.PList[i]);
    const symbols::PhgCoverage c = symbols::PhgRange(symbols::ReadExtras(t.PList[i]).phg, false);
    const int r = int(std::lround(c.R * st().view.Scale / 51));
    int best = 0;
    for (int dx = -1; dx <= 1; ++dx) best = std::max(best, At(p.x - r + dx, p.y));
    return best;
  };
  df::PhgPlot(st());
  EXPECT_EQ(edge(1), 15);
  EXPECT_EQ(edge(2), 15) << "a DFS group plots as 10 W";
  EXPECT_EQ(st().unit.phgMode, UnitDisplay::PhgOff) << "a plot, not a mode: later redraws draw no circles";

  cv().Cls();
  // The strength plot is run for the state it leaves behind, which the next PHG plot heeds. The
  // screen is cleared before and after it, or edge would find circles from an earlier plot.
  df::DfsPlot(st(), 1);
  cv().Cls();
  df::PhgPlot(st());
  EXPECT_EQ(edge(1), 15);
  EXPECT_EQ(edge(2), 0) << "after a strength plot the PHG plot leaves DFS groups out";
}

}  // namespace
}  // namespace zova::test
