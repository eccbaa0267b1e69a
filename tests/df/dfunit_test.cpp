// The DF unit: samples averaged into bearing, hits and quality; the reading of the port with
// its flood, fragment and no-heading rules; the main loop's step on the second port and on
// the TNC port's DSR line.
#include "df/dfunit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "df/df_station.h"
#include "platform/serial.h"

namespace zova::test {
namespace {

// Runs the samples through fresh sums, so no case inherits from another. The 4 and the rate scale
// the count into the hits digit: three samples at rate 3 give 3 x 4 / 3 = 4.
df::DfFix Doppler(const std::vector<std::string>& samples, double heading, int rate = 3) {
  df::DfSums s;
  for (const auto& v : samples) df::AddDopplerSample(s, v);
  return df::DfResult(s, 4, rate, heading);
}

TEST(DfFixes, SamplesGiveBearingHitsAndQuality) {
  struct Case {
    std::vector<std::string> samples;
    double heading;
    std::string text;
  };
  // The text is the true bearing, then hits, a 0 and quality. The average is taken around the
  // circle: 300, 330 and 0 give 330, and with heading 100 that is 430, so 070. A plain average of
  // the numbers would give 210.
  const Case cases[] = {
      {{"10", "20", "30"}, 100, "120/407"},
      {{" 200", " 210", " 220"}, 100, "310/407"},
      {{"88", "92", "95", "85", "90", "91"}, 100, "190/807"},        // six samples: hits 8
      {{"300", "330", "999", "0"}, 100, "070/406"},                 // "no signal" skipped
      {{"360", "noise", "360", "-5", "360"}, 45, "045/408"},         // noise skipped
  };
  for (const auto& c : cases) {
    const df::DfFix f = Doppler(c.samples, c.heading);
    EXPECT_TRUE(f.ok) << c.text;
    EXPECT_EQ(f.text, c.text);
  }
  // Evenly spread samples cancel out.
  const df::DfFix spread = Doppler({"0", "90", "180", "270"}, 100);
  // Opposite samples leave no direction to trust, yet the reading still counts as ok. Hence
  // quality is checked here and the bearing is not.
  ASSERT_TRUE(spread.ok);
  EXPECT_EQ(spread.quality, 0);
  // Noise alone is no reading.
  EXPECT_FALSE(Doppler({"abc", "-5", "12345", "361", "999", "", "1 2", "+90"}, 100).ok);
  // Exactly 360 stays 360; 0 becomes 1, which leaves 0 to the omni report.
  EXPECT_EQ(df::TrueBearing(360, 0), 360);
  // Zero becomes 1, and 300 + 61 = 361 wraps to 1 as well, while 300 + 60 stays 360. No sum may
  // come out as 0.
  EXPECT_EQ(df::TrueBearing(0, 0), 1);
  EXPECT_EQ(df::TrueBearing(300, 60), 360);
  EXPECT_EQ(df::TrueBearing(300, 61), 1);
}

TEST(DfFixes, TheDemoFeedGivesWhatItsCommentsSay) {
  // "#   10 20 30            120/407": a burst and its reading at heading 100, rate 3.
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/demo/df-doppler.txt");
  // The first group takes the samples without their trailing blanks, the second the expected text.
  // Feed lines without both parts do not match and are passed over.
  const std::regex burst(R"(#\s+([0-9 ]+?)\s+([0-9]{3}/[0-9]{3})\b.*)");
  int bursts = 0;
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, burst)) continue;
    std::istringstream samples(m[1].str());
    std::vector<std::string> v;
    for (std::string x; samples >> x;) v.push_back(x);
    EXPECT_EQ(Doppler(v, 100).text, m[2].str()) << l;
    ++bursts;
  }
  // Without this count the test would pass with nothing checked if the file could not be opened or
  // its comments changed form.
  EXPECT_EQ(bursts, 4);
}

// Upper-case letters count sectors of 22.5 degrees up from '@', so 'D' is 4 sectors or 90 degrees;
// lower-case ones count down from code 112. The line end, '*' and 'z' are skipped, which leaves
// four samples: 90 + 10 = 100, hits 4 x 1 / 2 = 2.
TEST(DfFixes, TheSecondDesignsDirectionCharacters) {
  df::DfSums s;
  for (char c : std::string("DDD\r\n*zl")) df::AddDirectionChar(s, c);  // 'l' counts back: 90 too
  EXPECT_EQ(s.n, 4);
  const df::DfFix f = df::DfResult(s, 1, 2, 10);
  EXPECT_EQ(f.text, "100/208");
  df::DfSums back;
  df::AddDirectionChar(back, 'h');  // 112 - 104 = 8 sectors: behind
  df::AddDirectionChar(back, '@');  // ahead
  df::AddDirectionChar(back, 'H');  // 8 sectors: behind
  // Two samples behind outweigh one ahead, so the direction is 180, plus heading 100.
  EXPECT_EQ(df::DfResult(back, 1, 3, 100).bearing, 280);
}

// Puts a memory port at COM2 and sets heading 100, so a sample average of 20 reads as 120. The
// unit number 99 gives numeric samples; a test sets -1 for the direction characters.
class DfPollTest : public DfTest {
 protected:
  void SetUp() override {
    DfTest::SetUp();
    auto p = std::make_unique<platform::MemoryPort>();
    // The plain pointer is taken before the move, because the platform owns the port afterwards
    // and p is empty.
    port_ = p.get();
    ts_.plat().SetPort(2, std::move(p));
    port_->Open("mem", 4800, 1024);
    st().core.port2Com = 2;
    st().cfg.dfUnit = 99;
    st().cfg.port2 = "COM2:";
    st().unit.navCourse = 100;
  }
  bool Poll(int trigger = 0) { return df::DfPoll(st(), trigger, 2, rec_); }
  platform::MemoryPort* port_ = nullptr;
  Rec80 rec_;
};

TEST_F(DfPollTest, AReadingGoesIntoTheOwnRecordAndOnRowOne) {
  port_->Feed("  10\r\n  20\r\n  30\r\n");
  ASSERT_TRUE(Poll());
  EXPECT_EQ(rec_.col(44), '\\');
  EXPECT_EQ(std::string(rec_.trimmed().substr(44)), "home st/120/407/DSInc DF");
  EXPECT_EQ(own().col(44), '-') << "the caller applies the reading";
  EXPECT_EQ(Row(1).substr(16, 34), " DF Bearing/Hits-Quality = 120/407");
  // This pixel lies in the cell of the text's leading blank, so it shows the background colour.
  EXPECT_EQ(At(132, 5), 13);
  EXPECT_EQ(port_->Waiting(), 0);
}

TEST_F(DfPollTest, WithoutHeadingTheSamplesWait) {
  st().unit.navCourse = 0;
  port_->Feed("  10\r\n  20\r\n  30\r\n");
  EXPECT_FALSE(Poll());
  EXPECT_EQ(Row(25).rfind("No Vehicle Heading. DF fix IGNORED.", 0), 0u);
  EXPECT_EQ(Beeps(), 2u);
  // All three samples of 6 bytes are still in the port, so the same feed gives the reading once a
  // heading is set.
  EXPECT_EQ(port_->Waiting(), 18);
  st().unit.navCourse = 100;
  ASSERT_TRUE(Poll());
  EXPECT_EQ(std::string(rec_.cols(52, 60)), "/120/407/");
}

TEST_F(DfPollTest, ASampleCutByTheReadingEndsInTheNext) {
  port_->Feed("  10\r\n  20\r\n  3");
  ASSERT_TRUE(Poll());
  EXPECT_EQ(std::string(rec_.cols(52, 60)), "/115/207/");  // two samples, hits 2 x 4 / 3
  // The kept "  3" and this "0" join to 30, so three equal samples give 130 with hits 4. Had the
  // fragment been lost, the 0 would count as a sample and pull the bearing off.
  port_->Feed("0\r\n  30\r\n  30\r\n");
  ASSERT_TRUE(Poll());
  EXPECT_EQ(std::string(rec_.cols(52, 60)), "/130/408/");
}

TEST_F(DfPollTest, AFloodIsCutToOneBufferAndItsFragmentDropped) {
  // The loop stops at 167 samples, 1002 bytes. A sample cut at the front, such as "0" left from
  // "50", would read as another direction; a bearing of exactly 150 shows that none got in.
  std::string flood;
  while (flood.size() < 1000) flood += "  50\r\n";
  port_->Feed(flood);
  ASSERT_TRUE(Poll());
  EXPECT_EQ(std::string(rec_.cols(52, 60)), "/150/808/");
  EXPECT_EQ(port_->Waiting(), 0);
}

TEST_F(DfPollTest, NoiseAloneChangesNothing) {
  port_->Feed("\x01\xff garbage\r\n 999\r\n\r\n");
  EXPECT_FALSE(Poll());
  EXPECT_EQ(Row(1).find("DF Bearing"), std::string::npos);
  // A device that never ends a line does not grow the fragment without end.
  port_->Feed(std::string(300, '7'));
  EXPECT_FALSE(Poll());
  EXPECT_LE(st().df.pending.size(), 16u);
}

TEST_F(DfPollTest, TheSecondDesignAndTheTrigger) {
  st().cfg.dfUnit = -1;
  port_->Feed("DDDD");
  const double before = st().Timer();
  ASSERT_TRUE(Poll(1));
  EXPECT_EQ(std::string(rec_.cols(52, 68)), "/190/108/16DIR DF");
  EXPECT_LT(st().tx.PosNext, before + 1) << "a triggered reading is due at once";
}

TEST_F(DfPollTest, TheMainLoopReadsThePortEveryDevicePeriod) {
  st().cfg.devPeriod = 10;
  port_->Feed("  10\r\n  20\r\n  30\r\n");
  ASSERT_TRUE(df::DfUnitStep(st()));
  EXPECT_EQ(std::string(own().cols(52, 68)), "/120/407/DSInc DF") << "applied to the own entry";
  // This sample stays in the port while the period runs and is read by the step after the clock
  // moves 11 s: 40 + 100 = 140, one hit.
  port_->Feed("  40\r\n");
  EXPECT_FALSE(df::DfUnitStep(st())) << "not again within the period";
  ts_.clock().Advance(11);
  EXPECT_TRUE(df::DfUnitStep(st()));
  EXPECT_EQ(std::string(own().cols(52, 60)), "/140/108/");
  st().cfg.port2Off = true;
  port_->Feed("  40\r\n");
  ts_.clock().Advance(11);
  EXPECT_FALSE(df::DfUnitStep(st())) << "the OFF toggle";
}

// Bit 0x20 of the modem status is DSR. The line is held high first, because a reading starts on
// the change from high to low and not on the low level itself.
TEST_F(DfPollTest, TheDsrSignalledUnitIsReadOnceEachTimeTheLineGoesLow) {
  auto* tnc = ts_.AttachTnc();
  st().cfg.dfsp = true;
  st().core.port2Com = 0;  // no unit on the second port: the samples come on the TNC port
  st().cfg.devPeriod = 10;
  tnc->SetModemStatus(0x20);
  EXPECT_FALSE(df::DfUnitStep(st()));
  tnc->Feed("  10\r\n  20\r\n  30\r\n");
  tnc->SetModemStatus(0);
  const double before = st().Timer();
  ASSERT_TRUE(df::DfUnitStep(st()));
  EXPECT_GE(st().Timer() - before, 4) << "the unit is given 4 s to send";
  EXPECT_EQ(std::string(own().cols(52, 60)), "/120/407/");
  EXPECT_LE(st().tx.PosNext, st().Timer()) << "a signalled bearing goes out at once";
  // These bytes wait in the port through the next two steps, and the second fall of the line reads
  // them as 150 with one hit.
  tnc->Feed("  50\r\n");
  EXPECT_FALSE(df::DfUnitStep(st())) << "a line held low is one signal";
  tnc->SetModemStatus(0x20);
  EXPECT_FALSE(df::DfUnitStep(st()));
  tnc->SetModemStatus(0);
  EXPECT_TRUE(df::DfUnitStep(st()));
  EXPECT_EQ(std::string(own().cols(52, 60)), "/150/108/");
}

}  // namespace
}  // namespace zova::test
