// Typed bearings, the heading entry and the typed DF report, for the own station and for a
// DF object through the object editor.
#include "df/bearing.h"

#include <gtest/gtest.h>

#include "df/df_station.h"
#include "transmit/objects.h"
#include "transmit/posit.h"

namespace zova::test {
namespace {

using df::Bearing;

// A relative bearing is added to the heading and a magnetic one to the variation, then brought
// back into the circle: 45R at 350 is 395, so 35, and 3m with -14 is -11, so 349. Up to 720 a
// typed number is accepted, 721 is refused.
TEST(Bearings, TypedTextsGiveTrueBearingsOrNone) {
  struct Case {
    const char* text;
    float heading;
    double magVar;
    Bearing::Kind kind;
    int degrees;
  };
  const Case cases[] = {
      {"45R", 350, 0, Bearing::Ok, 35},      // relative, past north
      {"45r", 10, 0, Bearing::Ok, 55},
      {"400", 0, 0, Bearing::Ok, 40},        // a turn too many
      {"720", 0, 0, Bearing::Ok, 360},
      {"360", 0, 0, Bearing::Ok, 360},       // north stays 360
      {"0", 0, 0, Bearing::Ok, 0},
      {" 90 ", 0, 0, Bearing::Ok, 90},
      {"45.7", 0, 0, Bearing::Ok, 45},       // whole degrees
      {"45M", 0, -14, Bearing::Ok, 31},      // magnetic, variation west
      {"3m", 0, -14, Bearing::Ok, 349},
      {"-5", 0, 0, Bearing::Ok, 355},
      {"-20R", 100, 0, Bearing::Ok, 80},
      {"45R", 0, 0, Bearing::NoHeading, 0},  // relative without a heading
      {"999R", 350, 0, Bearing::NotABearing, 0},
      {"721", 0, 0, Bearing::NotABearing, 0},
      {"abc", 0, 0, Bearing::NotABearing, 0},
      {"45RM", 0, 0, Bearing::NotABearing, 0},
      {"4 5", 0, 0, Bearing::NotABearing, 0},
      {"R", 100, 0, Bearing::NotABearing, 0},
      {"", 0, 0, Bearing::NotABearing, 0},
      {"1e9", 0, 0, Bearing::NotABearing, 0},
  };
  for (const auto& c : cases) {
    const Bearing b = df::ParseBearing(c.text, c.heading, c.magVar);
    EXPECT_EQ(b.kind, c.kind) << c.text;
    // A refused text has no bearing to compare; the 0 in its row is a filler.
    if (c.kind == Bearing::Ok) {
      EXPECT_EQ(b.degrees, c.degrees) << c.text;
    }
  }
  EXPECT_EQ(df::BearingText(35), "035");
  EXPECT_EQ(df::BearingText(360), "360");
}

using DfEntryTest = DfTest;

// A heading of 0 counts as no heading, so a due-north course cannot serve for relative bearings
// either. The refusal still returns a text, "000", and the warning and beeps tell it from a real
// bearing.
TEST_F(DfEntryTest, BrgConvertRefusesARelativeBearingWithoutHeading) {
  EXPECT_EQ(df::BrgConvert(st(), "45R"), "000");
  EXPECT_EQ(Beeps(), 2u);
  // rfind with start 0 matches at the row's beginning only, so whatever follows the message in the
  // row does not matter.
  EXPECT_EQ(Row(25).rfind("Current Vehicle HEADING is ZERO!  Use INPUT-HEADING command first!", 0), 0u);
  st().unit.navCourse = 350;
  EXPECT_EQ(df::BrgConvert(st(), "45R"), "035");
}

// The course goes into columns 45-47 of the own record. A refused or empty entry leaves the "hom"
// of "home station" there and the heading at 0. The 90M case gives 90 - 14 = 76.
TEST_F(DfEntryTest, HeadingEntrySetsTheCourseFieldAndTheVehicleHeading) {
  struct Case {
    const char* typed;
    std::string course;
    float heading;
  };
  const Case cases[] = {{"100\r", "100", 100}, {"90M\r", "076", 76}, {"abc\r", "hom", 0}, {"\r", "hom", 0}};
  for (const auto& c : cases) {
    // Record and heading are set anew for each case, since an accepted entry overwrites both and
    // would hide a later one that changes nothing.
    own() = Call10("N0CALL") + "151200 @151200z3800.00N/07700.00W-home station";
    st().unit.navCourse = 0;
    st().cfg.magVar = -14;
    Type(c.typed);
    df::HdgEntry(st());
    EXPECT_EQ(std::string(own().cols(45, 47)), c.course) << c.typed;
    EXPECT_EQ(st().unit.navCourse, c.heading) << c.typed;
    // A key left over would mean the dialog asked fewer questions than expected, and it would
    // answer the next case's first prompt.
    EXPECT_FALSE(KeysLeft());
  }
}

// A bearing report fills the fields after the symbol and puts a backslash in column 44; a bearing
// of 0 asks for signal strength instead and writes a DFS group. With a refused or empty bearing
// the function returns false and the record stays as it was.
TEST_F(DfEntryTest, TypedReportsGoIntoTheOwnRecord) {
  const std::string base = Call10("N0CALL") + "151200 @151200z3800.00N/07700.00W";
  struct Case {
    const char* name;
    std::string typed;  // bearing, quality key, permanence key, frequency
    bool written;
    std::string from44;
    bool temporary;
  };
  const Case cases[] = {
      {"true bearing, quality 3", "120\r3T146.52\r", true, "\\home st/120/903/BRG/QAL/  on 146.52", true},
      {"quality by Enter is 8", "120\r\rP\r", true, "\\home st/120/908/BRG/QAL/", false},
      {"a quality key out of range", "120\r9\r\r", true, "\\home st/120/000/BRG/QAL/", true},
      {"relative, heading 350", "45R\r\r\r\r", true, "\\home st/035/908/BRG/QAL/", true},
      {"omni: the signal strength", "0\r5\r\r\r\r\r\r", true, "\\DFS5130/       /", true},
      {"not a bearing", "abc\r", false, "-home station", false},
      {"nothing typed", "\r", false, "-home station", false},
  };
  for (const auto& c : cases) {
    own() = base + "-home station";
    st().unit.navCourse = 350;
    // Cleared before each case, so a value other than 0 afterwards was set by this entry. The P
    // key leaves it at 0; the other written reports set it.
    st().tx.beamHeadingAt = 0;
    Type(c.typed);
    EXPECT_EQ(df::DfEntry(st(), own(), true), c.written) << c.name;
    // The 43 blanks put the expected text at column 44 of a record of its own, so both sides carry
    // the same padding to the end.
    EXPECT_EQ(std::string(own().from(44)), Rec80(std::string(43, ' ') + c.from44).from(44)) << c.name;
    EXPECT_EQ(own().cols(1, 43), Rec80(base).cols(1, 43)) << c.name;
    EXPECT_EQ(st().tx.beamHeadingAt != 0, c.temporary) << c.name;
    EXPECT_FALSE(KeysLeft()) << c.name;
  }
}

TEST_F(DfEntryTest, ADfReportReplacesTheWeatherReport) {
  st().cfg.wxStation = true;
  // Bearing 200, quality 8, permanent, and Enter for no frequency.
  Type("200\r8P\r");
  ASSERT_TRUE(df::DfEntry(st(), own(), true));
  EXPECT_FALSE(st().cfg.wxStation);
  EXPECT_EQ(Row(25).rfind("Your WX reporting is NOW OFF.  You must ReSTART ZOVA to resume WX reporting...", 0), 0u);
  EXPECT_EQ(Beeps(), 2u);
}

TEST_F(DfEntryTest, AnOwnReportGoesOutAtOnceAndAFewTimesAtTheShortInterval) {
  auto& tx = st().tx;
  // The next report is set far ahead, so finding it due after the entry shows that the entry
  // brought it forward.
  tx.PosNext = st().Timer() + 600;
  tx.LastPosit = "";
  Type("270\r\rT\r");
  df::OwnDfEntry(st());
  EXPECT_LE(tx.PosNext, st().Timer());
  EXPECT_EQ(st().df.burst, df::kDfBurst);
  // The report goes out now and then four more times 8 s apart; the interval grows after.
  std::vector<double> periods;
  // SendPosit is called without waiting for PosNext, so the loop checks the interval alone. After
  // the four at 8 s each is twice the last plus 2: 18, 38, 78.
  for (int i = 0; i < 7; ++i) {
    transmit::SendPosit(st());
    periods.push_back(tx.PosPer);
  }
  EXPECT_EQ(periods, (std::vector<double>{8, 8, 8, 8, 18, 38, 78}));
}

TEST_F(DfEntryTest, TheObjectEditorTakesADfObjectsBearing) {
  // The hook must be in place before the editor runs; it leads to the object's entry rather than
  // the own station's, which would also set the own beam heading.
  st().hooks.dfEntry = [](Station& s, Rec80& r) { df::ObjectDfEntry(s, r); };
  Rec80 rec(Call10("FOX") + "151200 +151200z3810.00N/07710.00W/object");
  // Symbol D (DF), course and speed kept, bearing 270 of quality 8, no frequency, a comment,
  // now, confirmed.
  Type("D\r\r270\r\r\rfox on the hill\r\rY");
  ASSERT_TRUE(transmit::ObjectEditor(st(), rec));
  EXPECT_EQ(rec.col(44), '\\');
  // Columns 45-51 hold course and speed, so the bearing and its quality start at 52 and the
  // comment follows from 61.
  EXPECT_EQ(std::string(rec.cols(52, 60)), "/270/908/");
  EXPECT_EQ(std::string(basic::RTrim(rec.from(61))), "fox on the hill");
  EXPECT_EQ(st().tx.beamHeadingAt, 0) << "an object's report is not the own beam heading";
  EXPECT_FALSE(KeysLeft());
}

}  // namespace
}  // namespace zova::test
