// Unit drawing probed on the headless screen: the colour of a unit by kind, mode and comment
// and its label, the restricted displays, dead reckoning, the age of a report with the zone
// rules, the course line, area objects, DF bearing lines and their dash patterns, the label
// range rules, the PHG and DF-strength circles, the tilted view's altitude lift, the
// highlighted redraw and the full redraw loop.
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
#include "symbols/units_station.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::decode;
using namespace zova::symbols;

namespace {

using namespace zova::test;

TEST_F(UnitsTest, ColourComesFromKindModeCommentAndAgeAndDecidesTheLabel) {
  struct Case {
    const char* what;
    char kind, sym;
    std::string rest, received;
    int mode;
    bool dx, fade;
    int colour;
    bool label;
  };
  const Case cases[] = {
      {"timed local", '@', '/', "", "151200", 0, false, true, 15, true},
      {"fixed site", '!', '/', "", "151200", 0, false, true, 15, true},
      {"timed zulu", 'z', '/', "", "151200", 0, false, true, 15, true},
      {"upper-case Z keeps red", 'Z', '/', "", "151200", 0, false, true, 12, true},
      {"object", '*', '/', "", "151200", 0, false, true, 13, true},
      {"BBS kind", '[', '/', "", "151200", 0, false, true, 7, true},
      {"TNC only", '/', '/', "", "151200", 0, false, true, 7, true},
      {"own uplink", '+', '/', "", "151200", 0, false, true, 14, true},
      {"killed uplink: grey, no label", '_', '/', "", "151200", 0, false, true, 8, false},
      {"killed: grey, no label", '-', '/', "", "151200", 0, false, true, 8, false},
      {"raw DF data", '@', '/', "000/000/raw data", "151200", 0, false, true, 7, true},
      {"weather symbol", '@', '_', "", "151200", 0, false, true, 9, true},
      {"WIDE-R at 45", '@', '/', "WIDE-R digi", "151200", 0, false, true, 10, true},
      {"WIDE-R at 53", '@', '/', "000/000/WIDE-R digi", "151200", 0, false, true, 10, true},
      {"WIDE-R elsewhere", '@', '/', "12345WIDE-R", "151200", 0, false, true, 15, true},
      {"CZAR at 53", '*', '/', "000/000/CZAR", "151200", 0, false, true, 12, true},
      {"3 hours old, fading", '@', '/', "", "150900", 0, false, true, 8, false},
      {"3 hours old, no fading", '@', '/', "", "150900", 0, false, false, 15, true},
      {"2 hours old is not faded", '@', '/', "", "151000", 0, false, true, 15, true},
      {"new report in DX mode", '@', '/', "", "151200", 1, true, true, 12, true},
      {"redraw in DX mode", '@', '/', "", "151200", 0, true, true, 15, true},
      {"new report outside DX mode", '@', '/', "", "151200", 1, false, true, 15, true},
      {"previous position", '@', '/', "", "151200", 2, false, true, 1, true},
  };
  for (const auto& c : cases) {
    cv().Cls();
    st().mode.DxMode = c.dx;
    st().mode.fade = c.fade;
    const Rec80 rec = RecAt(st(), 250, 150, c.sym, c.rest, c.kind, c.received);
    Draw(rec, c.mode);
    const Pt p = PointOf(st(), rec);
    EXPECT_EQ(At(p), c.colour) << c.what;
    EXPECT_EQ(At(p, -1), c.colour) << c.what;  // the dot's fill
    EXPECT_EQ(At(p, -12), 0) << c.what;        // nothing beside it
    EXPECT_EQ(LabelNear(p, 5), c.label ? "W1AW " : "     ") << c.what;
    EXPECT_EQ(st().unit.UnitX, LonToX(st(), RecLatLon(rec).lon)) << c.what;
    EXPECT_EQ(st().tbl.InProc, "Finished DrwUnit") << c.what;
  }
}

TEST_F(UnitsTest, AWeatherStationWhoseWeatherAlarmsIsRed) {
  // The weather alarm test is the weather code's, asked through the station's hook.
  st().hooks.wxAlarm = [](Station&, const Rec80& rec) { return rec.cols(53, 56) == "T101"; };
  struct Case {
    char sym;
    std::string rest;
    int colour;
  };
  const Case cases[] = {{'_', "180/010/T070/U-II(auto)", 9}, {'_', "180/010/T101/U-II(auto)", 12},
                        {'W', "180/010/T101/D060/B133/NWS data", 12}, {'>', "180/010/T101", 15}};
  for (const auto& c : cases) {
    cv().Cls();
    const Rec80 rec = RecAt(st(), 250, 150, c.sym, c.rest);
    Draw(rec, 0);
    EXPECT_EQ(At(PointOf(st(), rec), -1), c.colour) << c.sym << c.rest;  // beside the course line
  }
}

TEST_F(UnitsTest, StationWithoutPositionIsNotDrawn) {
  const Rec80 rec(Call10("W1AW") + "151200 @151200z0000.00N/00000.00W/");
  st().unit.UnitX = 5;
  Draw(rec);
  EXPECT_FALSE(AnyLit());
  EXPECT_EQ(st().unit.UnitX, 5);
}

TEST_F(UnitsTest, RestrictedDisplayShowsWhatTheFilterPassesAndMarkedEntries) {
  struct Case {
    bool restricted;
    std::string filter;
    bool star;
    char sym;
    std::string received;
    float mark;
    bool fade, drawn, label;
  };
  const Case cases[] = {
      {false, "", false, '>', "151200", 0, true, true, true},      // the normal display
      {true, "DoW", false, '_', "151200", 0, true, true, true},    // weather
      {true, "DoW", false, '$', "151200", 0, true, true, true},
      {true, "DoW", false, 'S', "151200", 0, true, true, true},    // the 23rd class character too
      {true, "DoW", false, '>', "151200", 0, true, false, false},
      {true, "DoW", false, '>', "151200", 1, true, true, true},    // marked entries always
      {true, "DoW", false, '_', "150900", 0, false, true, false},  // old: no label in the Just display
      {true, "DoM", false, '>', "151200", 0, true, true, true},    // mobile
      {true, "DoM", false, 'S', "151200", 0, true, true, true},
      {true, "DoM", false, '_', "151200", 0, true, false, false},
      {true, "-", false, '-', "151200", 0, true, true, true},      // one symbol
      {true, "-", false, '>', "151200", 0, true, false, false},
      {true, "", false, '>', "151200", 0, true, false, false},     // "#": marked only
      {true, "", false, '>', "151200", 1, true, true, true},
      {true, "", true, '>', "151200", 0, true, true, false},       // "*": all, labels only marked
      {true, "", true, '>', "151200", 1, true, true, true},
      {true, "DoL", false, '>', "151200", 0, true, true, true},    // latest: what is not grey
      {true, "DoL", false, '>', "150900", 0, true, false, false},
      {true, "DoL", false, '>', "150900", 0, false, true, false},  // not grey without fading
  };
  for (const auto& c : cases) {
    cv().Cls();
    st().mode.fade = c.fade;
    st().unit.restricted = c.restricted;
    st().unit.filter = c.filter;
    st().unit.starMap = c.star;
    const Rec80 rec = RecAt(st(), 250, 150, c.sym, "", '@', c.received);
    Draw(rec, 0, c.mark);
    const Pt p = PointOf(st(), rec);
    const std::string what = c.filter + "/" + c.sym + "/" + c.received + (c.star ? " *" : "") +
                             (c.mark != 0 ? " marked" : "");
    EXPECT_EQ(At(p) != 0, c.drawn) << what;
    EXPECT_EQ(LabelNear(p, 4) == "W1AW", c.label) << what;
  }
}

TEST_F(UnitsTest, DeadReckoningMovesAMovingStationOnFromItsReportedPoint) {
  struct Case {
    const char* what;
    bool dr, headings, tilt;
    char sym;
    std::string rest;
    bool moved;
  };
  const Case cases[] = {
      {"car at 90 degrees, 30 knots", true, true, false, '>', "090/030/", true},
      {"dead reckoning off", false, true, false, '>', "090/030/", false},
      {"course lines off", true, false, false, '>', "090/030/", false},
      {"no speed", true, true, false, '>', "090/000/", false},
      {"weather is not moved", true, true, false, '_', "090/030/", false},
  };
  st().tbl.Stamp = "151230";  // half an hour after the report
  st().mode.fade = true;
  for (const auto& c : cases) {
    cv().Cls();
    st().mode.deadReckoning = c.dr;
    st().map.feat.headings = c.headings;
    const Rec80 rec = RecAt(st(), 250, 150, c.sym, c.rest);
    Draw(rec);
    const Pt p = PointOf(st(), rec);
    // 15 nautical miles east: a quarter degree of longitude at the map's scale.
    const float dx = 15.0f / 60 * st().view.Scale * 1.3714286f;
    const int nx = int(std::lround(LonToX(st(), RecLatLon(rec).lon) + dx));
    if (c.moved) {
      EXPECT_NEAR(st().unit.UnitX, LonToX(st(), RecLatLon(rec).lon) + dx, 0.05) << c.what;
      EXPECT_NEAR(st().unit.UnitY, LatToY(st(), RecLatLon(rec).lat), 0.05) << c.what;
      EXPECT_EQ(At(p, -3), 15) << c.what;               // the white ring at the reported point
      EXPECT_EQ(At((p.x + nx) / 2, p.y), 7) << c.what;  // the grey line on to the new point
      EXPECT_EQ(At(nx - 5, p.y + 1), 11) << c.what;     // the car's body, highlighted
    } else {
      EXPECT_NEAR(st().unit.UnitX, LonToX(st(), RecLatLon(rec).lon), 0.01) << c.what;
      EXPECT_EQ(CountColour(7), 0) << c.what;   // no line back to a reported point
      EXPECT_EQ(CountColour(11), 0) << c.what;  // nor a unit drawn on ahead
      EXPECT_GT(CountColour(c.sym == '_' ? 9 : 15), 0) << c.what;
    }
  }
}

TEST_F(UnitsTest, ReportAgeFollowsTheStampAndTheZoneMarks) {
  struct Case {
    std::string now, received;
    char col10, col17;
    bool zulu;
    int offsetMinutes;
    float age;
  };
  const Case cases[] = {
      {"151200", "151000", ' ', ' ', false, 0, 2},
      {"151200", "150900", ' ', ' ', false, 0, 3},
      {"151200", "151130", ' ', ' ', false, 0, 0.5f},
      {"151200", "151230", ' ', ' ', false, 0, 0},     // a little in the future
      {"151200", "130000", ' ', ' ', false, 0, 48},    // held at two days
      {"010100", "312300", ' ', ' ', false, 0, 2},     // across the month end
      // Zulu stamps from a local clock 5 hours behind UTC: local marks move forward 5 hours.
      {"151200", "150800", ' ', '/', true, -300, 0},
      {"151200", "150500", '@', ' ', true, -300, 2},
      {"151200", "150500", '*', ' ', true, -300, 2},
      {"151200", "150800", 'Z', '/', true, -300, 4},   // a zulu mark wins
      {"151200", "150800", ' ', ' ', true, -300, 4},
      // Local stamps: zulu marks move back 5 hours.
      {"151200", "150800", ' ', 'z', false, -300, 9},
      {"151200", "150800", 'Z', ' ', false, -300, 9},
      {"151200", "150800", '@', '/', false, -300, 4},
  };
  for (const auto& c : cases) {
    test::TestStation ts({2024, 6, 15, 12, 0, 0}, c.offsetMinutes);
    ts.st().tbl.Stamp = c.now;
    ts.st().cfg.zuluClock = c.zulu;
    Rec80 rec(Call10("W1AW") + c.received + " @151200z3800.00N/07700.00W/");
    rec.setCol(10, c.col10);
    rec.setCol(17, c.col17);
    EXPECT_NEAR(ReportAge(ts.st(), rec), c.age, 1e-4)
        << c.now << " " << c.received << " [" << c.col10 << c.col17 << "] zulu " << c.zulu;
  }
}

TEST_F(UnitsTest, ReportAgeAcrossAMonthEndCountsTheDaysOfTheMonthBefore) {
  struct Case {
    platform::CivilTime now;  // the station's local clock
    int offsetMinutes;
    bool zulu;
    std::string received;  // the report's receive stamp, in last month
    float age;
  };
  const Case cases[] = {
      {{2024, 8, 1, 1, 0, 0}, 0, false, "312300", 2},      // after a 31-day month
      {{2024, 5, 1, 1, 0, 0}, 0, false, "302300", 2},      // after a 30-day month
      {{2023, 3, 1, 1, 0, 0}, 0, false, "282300", 2},      // after February
      {{2024, 3, 1, 1, 0, 0}, 0, false, "292300", 2},      // after a leap February
      {{2024, 3, 1, 1, 0, 0}, 0, false, "282300", 26},
      {{2025, 1, 1, 0, 30, 0}, 0, false, "312330", 1},     // the year end
      {{2024, 5, 2, 23, 0, 0}, 0, false, "302300", 48},    // old reports still stop at two days
      // A zulu station whose local clock (5 hours behind) is still in February.
      {{2024, 2, 29, 20, 0, 0}, -300, true, "292300", 2},
      // A local station 3 hours ahead of UTC, already in March, with a report marked zulu.
      {{2024, 3, 1, 1, 0, 0}, 180, false, "292100", 1},
  };
  for (const auto& c : cases) {
    test::TestStation ts(c.now, c.offsetMinutes);
    ts.st().cfg.zuluClock = c.zulu;
    UpdateStamps(ts.st());
    Rec80 rec(Call10("W1AW") + c.received + " @" + c.received + "z3800.00N/07700.00W/");
    if (!c.zulu) rec.setCol(17, 'z');  // a report in UTC kept by a local station
    EXPECT_NEAR(ReportAge(ts.st(), rec), c.age, 1e-3)
        << c.now.year << "-" << c.now.month << "-" << c.now.day << " stamp " << ts.st().tbl.Stamp << " received "
        << c.received;
  }
}

TEST_F(UnitsTest, CourseLineRunsAlongTheCourseWithALengthFromTheSpeed) {
  struct Case {
    const char* what;
    char sym;
    std::string rest;
    int entry;
    float navCourse;
    bool line;
    float course, speed, factor;
  };
  const Case cases[] = {
      {"east", '>', "090/010/", 1, 0, true, 90, 10, 1},
      {"south", '>', "180/040/", 1, 0, true, 180, 40, 1},
      {"north-west", '>', "315/020/", 1, 0, true, 315, 20, 1},
      {"no course, no line", '>', "000/020/", 1, 0, false, 0, 20, 1},
      {"no pair, no line", '>', "comment", 1, 0, false, 0, 0, 1},
      {"own station on the navigation course", '>', "090/010/", 0, 270, true, 270, 10, 4},
      {"another station ignores it", '>', "090/010/", 3, 270, true, 90, 10, 1},
      {"the blank symbol has none", ' ', "090/010/", 1, 0, false, 90, 10, 1},
  };
  const float cosCen = std::cos(kCenLat / 57.296f);
  for (const auto& c : cases) {
    cv().Cls();
    st().unit.navCourse = c.navCourse;
    const Rec80 rec = RecAt(st(), 320, 175, c.sym, c.rest);
    Draw(rec, 0, 0, c.entry);
    const auto& u = st().unit;
    if (!c.line) {
      EXPECT_EQ(u.VecX, u.UnitX) << c.what;
      EXPECT_EQ(u.VecY, u.UnitY) << c.what;
      continue;
    }
    const float a = (90 - c.course) / 57.3f;
    const float len = std::log(c.speed + 2) * 9 * c.factor;
    EXPECT_NEAR(u.VecX - u.UnitX, std::cos(a) * len / cosCen, 1e-3) << c.what;
    EXPECT_NEAR(u.VecY - u.UnitY, -std::sin(a) * len, 1e-3) << c.what;
    // Well beyond the symbol, two thirds of the way out, the line is white.
    const float fx = u.UnitX + (u.VecX - u.UnitX) * 2 / 3, fy = u.UnitY + (u.VecY - u.UnitY) * 2 / 3;
    EXPECT_TRUE(Near(fx, fy, 15)) << c.what;
  }
}

TEST_F(UnitsTest, AreaObjectCarriesItsShapeColourAndFarCorner) {
  struct Case {
    std::string rest;
    int colour;
    float cornerLat, cornerLon;  // degrees from the object's point
    bool mirrored;               // the triangle's base runs on the point's row
  };
  const Case cases[] = {
      {"305/710/", 7, 25.0f / 1500, 100.0f / 1500, true},   // triangle, colour 7, corner north-west
      {"605/230/", 2, 25.0f / 1500, -900.0f / 1500, false}, // line to the east
      {"104/410/", 4, 16.0f / 1500, 100.0f / 1500, false},  // line to the west
  };
  for (const auto& c : cases) {
    cv().Cls();
    const Rec80 rec = RecAt(st(), 320, 200, 'l', c.rest, '*');
    Draw(rec);
    const RecPosition p = RecLatLon(rec);
    const int x = int(std::lround(LonToX(st(), p.lon))), y = int(std::lround(LatToY(st(), p.lat)));
    const float fx = LonToX(st(), p.lon + c.cornerLon), fy = LatToY(st(), p.lat + c.cornerLat);
    EXPECT_TRUE(Near(fx, fy, c.colour)) << c.rest;
    EXPECT_TRUE(Near((x + fx) / 2, (y + fy) / 2, c.colour)) << c.rest;  // half way to the corner
    if (c.mirrored) {
      EXPECT_EQ(At(int(std::lround(fx)), y), c.colour) << c.rest;  // the middle of the base
    }
    EXPECT_EQ(cv().TextRow((y + 1) / 14).substr(size_t(x / 8 + 2), 4), "W1AW") << c.rest;
    // An area object has no course line.
    EXPECT_EQ(st().unit.VecX, st().unit.UnitX) << c.rest;
  }
}

TEST_F(UnitsTest, DfBearingLineIsDashedByItsQuality) {
  struct Case {
    std::string rest;
    bool headings;
    int lit;  // of 160 pixels along the bearing
  };
  const Case cases[] = {
      {"000/000/090/908", true, 160},  // quality 8: solid
      {"000/000/090/912", true, 160},
      {"000/000/090/903", true, 60},   // 4^3 - 1 = 63: 6 of every 16 pixels
      {"000/000/090/901", true, 20},   // 3: 2 of every 16
      {"000/000/090/000", true, 0},    // no report number
      {"000/000/000/908", true, 0},    // no bearing
      {"000/000/090/908", false, 0},   // course lines off
  };
  for (const auto& c : cases) {
    cv().Cls();
    st().map.feat.headings = c.headings;
    const Rec80 rec = RecAt(st(), 200, 175, '\\', c.rest);
    Draw(rec);
    const Pt p = PointOf(st(), rec);
    int lit = 0;
    for (int x = p.x + 20; x < p.x + 180; ++x) {
      const int colour = At(x, p.y);
      if (colour == 14) ++lit;
      else EXPECT_EQ(colour, 0) << c.rest << " at " << x;
    }
    EXPECT_EQ(lit, c.lit) << c.rest;
  }
}

TEST_F(UnitsTest, LabelsFollowTheRangeRulesAndFitTheScreen) {
  struct Case {
    const char* what;
    char sym;
    float range;
    std::string rest, call;
    float px, py;
    bool calls;
    std::string label;  // "" = none
    int dx;             // the label's shift
  };
  const Case cases[] = {
      {"plain", '/', 64, "", "W1AW", 250, 150, true, "W1AW", 0},
      {"call labels off", '/', 64, "", "W1AW", 250, 150, false, "", 0},
      {"q below 128", 'q', 64, "", "W1AW", 250, 150, true, "", 0},
      {"q at 128", 'q', 128, "", "W1AW", 250, 150, true, "W1AW", 0},
      {"? below 8", '?', 4, "", "W1AW", 250, 150, true, "", 0},
      {"? at 8", '?', 8, "", "W1AW", 250, 150, true, "W1AW", 0},
      {"IOTA below 512", 'i', 256, "", "W1AW", 250, 150, true, "", 0},
      {"IOTA at 512", 'i', 512, "", "W1AW", 250, 150, true, "W1AW", 0},
      {"c below 512", 'c', 256, "", "W1AW", 250, 150, true, "", 0},
      {"blank symbol", ' ', 64, "", "W1AW", 250, 150, true, "", 0},
      {"milepost", 'm', 16, "{MP12}", "W1AW", 250, 150, true, "MP12", -16},
      {"milepost above 32", 'm', 64, "{MP12}", "W1AW", 250, 150, true, "", -16},
      {"cut at the right", '/', 64, "", "KB1ABCDEF", 564, 150, true, "KB1A", 0},
      {"top row", '/', 64, "", "W1AW", 250, 20, true, "", 0},
      {"second row", '/', 64, "", "W1AW", 250, 30, true, "W1AW", 0},
      {"second-last row", '/', 64, "", "W1AW", 250, 340, true, "W1AW", 0},
      {"last row", '/', 64, "", "W1AW", 250, 349.3f, true, "", 0},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& s = ts.st();
    SetView(s, c.range);
    s.tbl.Stamp = "151200";
    s.map.feat.calls = c.calls;
    const Rec80 rec = RecAt(s, c.px, c.py, c.sym, c.rest, '@', "151200", c.call);
    float hilite = 0, mark = 0;
    DrwUnit(s, hilite, rec, mark, "", 0, 0);
    const Pt p = PointOf(s, rec);
    const int row = (p.y + 1) / 14, col = (p.x + c.dx) / 8 + 3;
    std::string found;
    for (int r = 1; r <= s.scr().TextRows(); ++r) {
      std::string line = s.scr().TextRow(r);
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      EXPECT_EQ(r, row) << c.what;
      found = line.substr(size_t(col - 1));
      found.erase(found.find_last_not_of(' ') + 1);
      EXPECT_EQ(line.substr(0, size_t(col - 1)).find_first_not_of(' '), std::string::npos) << c.what;
    }
    EXPECT_EQ(found, c.label) << c.what;
  }
}

TEST_F(UnitsTest, PhgRangeFromTheGroup) {
  struct Case {
    std::string phg;
    bool strength;
    float P, H, G, D;
  };
  const Case cases[] = {
      {"PHG5230", false, 25, 40, 1.9952623f, 0},
      {"PHG0130", false, 0.8f, 20, 1.9952623f, 0},  // under a watt counts as 0.8
      {"PHG3138", false, 9, 20, 1.9952623f, 360},
      {"PHG3139", false, 9, 20, 1.9952623f, 360},   // held at a full turn
      {"DFS2360", false, 10, 80, 3.9810717f, 0},    // a DF report plots as 10 W
      {"DFS2360", true, 2.5f, 80, 3.9810717f, 0},   // ... or 10 / strength^2
      {"DFS0360", true, 12.5f, 80, 3.9810717f, 0},  // not heard: the widest
  };
  for (const auto& c : cases) {
    const PhgCoverage r = PhgRange(c.phg, c.strength);
    EXPECT_NEAR(r.P, c.P, 1e-4) << c.phg;
    EXPECT_NEAR(r.H, c.H, 1e-4) << c.phg;
    EXPECT_NEAR(r.G, c.G, 1e-4) << c.phg;
    EXPECT_NEAR(r.D, c.D, 1e-4) << c.phg;
    EXPECT_NEAR(r.R, std::sqrt(std::sqrt(c.P * c.G / 20) * 2 * c.H), 1e-3) << c.phg;
  }
  EXPECT_NEAR(PhgRange("PHG5230", false).R, 11.24f, 0.01);
}

TEST_F(UnitsTest, ExtrasGiveCourseSpeedAndTheDefaultGroups) {
  struct Case {
    char sym;
    std::string rest;
    bool pair;
    float course, speed;
    std::string phg;
  };
  const Case cases[] = {
      {'>', "090/030/comment", true, 90, 30, "PHG3020"},
      {'>', "090@030", true, 90, 30, "PHG3020"},
      {'>', "090102", true, 90, 1002, "PHG3020"},  // "1" as separator: 1000 knots more
      {'>', "9%0/030", true, 0, 30, "PHG3020"},    // a damaged field reads 0
      {'-', "home", false, 0, 0, "PHG3130"},
      {'_', "090/030/T070", true, 90, 30, "PHG3130"},
      {'-', "PHG5360/home", false, 0, 0, "PHG5360"},
      {'-', "Pwr5360", false, 0, 0, "PHG5360"},
      {'\\', "000/000/090/908", true, 0, 0, "PHG5230"},
      {'\\', "DFS2360/090/908", false, 0, 0, "DFS2360"},
  };
  test::TestStation ts;
  for (const auto& c : cases) {
    const Rec80 rec = RecAt(ts.st(), 300, 150, c.sym, c.rest);
    const UnitExtras e = ReadExtras(rec);
    EXPECT_EQ(e.pair, c.pair) << c.rest;
    EXPECT_EQ(e.commentCol, c.pair ? 53 : 45) << c.rest;
    EXPECT_EQ(e.course, c.course) << c.rest;
    EXPECT_EQ(e.speed, c.speed) << c.rest;
    EXPECT_EQ(e.phg, c.phg) << c.rest;
    if (c.sym == '\\') {
      EXPECT_EQ(e.bearing, "090") << c.rest;
      EXPECT_EQ(e.reportNo, "908") << c.rest;
    }
  }
}

TEST_F(UnitsTest, PhgAndDfStrengthCircles) {
  struct Case {
    const char* what;
    int phgMode;
    char sym;
    std::string rest;
    float strength;
    int colour;     // of the circle, 0 = none
    bool filled;
    float shiftNm;  // the centre moved south by this many nautical miles
  };
  using U = UnitDisplay;
  const Case cases[] = {
      {"PHG circle in the unit colour", U::PhgAll, '-', "PHG5360/home", 0, 15, false, 0},
      {"default group of a fixed station", U::PhgAll, '-', "home", 0, 15, false, 0},
      {"directional: moved a third of the range", U::PhgAll, '-', "PHG5364/home", 0, 15, false, 1},
      {"only DFS groups: none for others", U::PhgDfsOnly, '-', "PHG5360/home", 0, 0, false, 0},
      {"no circles for DFS groups", U::PhgNoDfs, '\\', "DFS2360/home", 0, 0, false, 0},
      {"DF strength 2: filled in 9", U::PhgStrength, '\\', "DFS2360/home", 2, 9, true, 0},
      {"DF strength 0: filled in 8", U::PhgStrength, '\\', "DFS0360/home", 0, 8, true, 0},
  };
  for (const auto& c : cases) {
    cv().Cls();
    st().unit.phgMode = c.phgMode;
    const Rec80 rec = RecAt(st(), 320, 175, c.sym, c.rest);
    float hilite = 0, mark = 0;
    DrwUnit(st(), hilite, rec, mark, "", c.strength, 0);
    const PhgCoverage cov = PhgRange(ReadExtras(rec).phg, c.phgMode == U::PhgStrength);
    EXPECT_NEAR(hilite, cov.R, 1e-4) << c.what;
    const Pt p = PointOf(st(), rec);
    const int r = int(std::lround(cov.R * st().view.Scale / 51));
    const float shiftRows = c.shiftNm * cov.R / 3 / 60 * st().view.Scale;
    const int cy = int(std::lround(p.y + (c.shiftNm != 0 ? shiftRows : 0)));
    // The west edge of the circle on the centre's row.
    int edge = 0;
    for (int dx = -1; dx <= 1; ++dx) edge = std::max(edge, At(p.x - r + dx, cy));
    EXPECT_EQ(edge, c.colour) << c.what;
    if (c.colour != 0) {
      EXPECT_EQ(At(p.x - r / 2, cy), c.filled ? c.colour : 0) << c.what;
      EXPECT_EQ(At(p.x - r - 3, cy), 0) << c.what;
    }
    if (c.phgMode == U::PhgStrength) {
      EXPECT_EQ(At(p), c.colour) << c.what;  // no symbol on top
    }
  }
}

TEST_F(UnitsTest, TiltedViewLiftsAircraftToTheirAltitude) {
  struct Case {
    const char* what;
    float py;
    std::string rest;
    double ground;
    bool drawn;
    float lift;
  };
  const Case cases[] = {
      {"40000 ft", 175, "/A=040000", 0, true, 36.5f},
      {"above a 20000 ft ground level", 175, "/A=040000", 20000, true, 18.25f},
      {"below the ground level", 175, "/A=001000", 2000, true, 0},
      {"no altitude", 175, "comment", 0, true, -1},
      {"no altitude, near the horizon", -400, "comment", 0, false, -1},
      {"altitude, near the horizon", -400, "/A=040000", 0, true, 36.5f},
  };
  st().view.TiltView = true;
  for (const auto& c : cases) {
    cv().Cls();
    st().cfg.groundLevel = c.ground;
    st().unit.UnitX = st().unit.UnitY = -1;
    const Rec80 rec = RecAt(st(), 320, c.py, '\'', c.rest);
    Draw(rec);
    const RecPosition pos = RecLatLon(rec);
    float gx = LonToX(st(), pos.lon), gy = LatToY(st(), pos.lat);
    TiltXY(st(), gx, gy);
    if (!c.drawn) {
      EXPECT_FALSE(AnyLit()) << c.what;
      EXPECT_EQ(st().unit.UnitY, -1) << c.what;
      continue;
    }
    EXPECT_NEAR(st().unit.UnitX, gx, 1e-3) << c.what;
    if (c.lift < 0) {
      EXPECT_NEAR(st().unit.UnitY, gy, 1e-3) << c.what;
      continue;
    }
    const float top = 292 - c.lift;
    EXPECT_NEAR(st().unit.UnitY, top, 1e-3) << c.what;
    const int x = int(std::lround(gx)), y = int(std::lround(gy));
    if (y - top > 20) {
      EXPECT_EQ(At(x - 3, y), 15) << c.what;                        // the ring on the ground
      EXPECT_EQ(At(x, int(std::lround(top)) + 12), 7) << c.what;    // the stalk up to the unit
    }
  }
}

TEST_F(UnitsTest, HighlightedRedrawErasesTheLastCourseLine) {
  Tables& t = st().tbl;
  t.PCnt = 2;
  t.PList[0] = RecAt(st(), 100, 100, '-', "home", '@', "151200", "N0CALL");
  t.PList[1] = RecAt(st(), 200, 250, '/', "");
  t.PList[2] = RecAt(st(), 400, 150, '>', "090/040/", '@', "151200", "K2XYZ");
  DrawAllUnits(st());
  const Pt own = PointOf(st(), t.PList[0]), one = PointOf(st(), t.PList[1]), two = PointOf(st(), t.PList[2]);
  EXPECT_EQ(At(own), 15);
  EXPECT_EQ(At(one), 15);
  const int lineX = int(std::lround(st().unit.VecX)) - 3;  // near the end of entry 2's course line
  EXPECT_EQ(At(lineX, two.y), 15);

  DrawHookedUnit(st(), 1);
  EXPECT_EQ(At(lineX, two.y), 0);  // the last course line is gone
  EXPECT_EQ(At(one), 11);
  EXPECT_EQ(At(one, -1), 11);
  EXPECT_EQ(st().unit.UnitX, LonToX(st(), RecLatLon(t.PList[1]).lon));
  EXPECT_EQ(st().unit.VecX, st().unit.UnitX);
  EXPECT_EQ(At(two, -5, 1), 15);  // the other units stay
}

}  // namespace
}  // namespace zova
