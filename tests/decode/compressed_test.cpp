// Compressed reports: the fields packed into the destination and the information field, the
// rewritten timed position line (exactly), the symbol chosen for the sender, and the record
// the position decoder then makes of the line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "decode/compressed.h"
#include "decode/decoders.h"
#include "decode/packet.h"
#include "test_station.h"

namespace zova {

using namespace zova::decode;

namespace {

using test::TestStation;

// A station stamped 15th 12:00 local time: PosStamp "@151200/".
struct CzStation {
  TestStation ts;
  CzStation() {
    auto& s = ts.st();
    s.cfg.ssidSyms = "aBfbYX's>SOjRkv";
    UpdateStamps(s);
    BuildOwnRecords(s, "KB1ABC-9");
  }
  Station& st() { return ts.st(); }
  Tables& t() { return ts.st().tbl; }
};

const std::string kMark = "\x1c";  // the compressed report's data-type character

TEST(UnpackCompressed, FieldsFromDestinationAndInformation) {
  struct Case {
    const char* dest;
    std::string info;
    double lat, lon;
    int course, speed;
    bool fix;
  };
  const Case cases[] = {
      // 38 59.11 N, 76 29.11 W, 270 degrees at 35 knots, current fix.
      {"Q5PS6U", kMark + "`KKTFc", 38 + 59.11 / 60, 76 + 29.11 / 60, 270, 35, true},
      // South and east, course hundreds and the speed's high bit, old fix: 33 52.15 S,
      // 151 12.34 E, 359 degrees, 120 knots.
      {"53KL1D", kMark + "@ObY{x", -(33 + 52.15 / 60), -(151 + 12.34 / 60), 359, 120, false},
      // All zero: north, east; old fix.
      {"H00000", kMark + "@@@@@@", 0, 0, 0, 0, false},
      // The speed-times-ten bit (value 2 of the eleventh) with 45 knots in the thirteenth.
      {"H00000", kMark + "`@@B@m", 0, 0, 0, 450, true},
      // The hundredths' high bits (values 2 and 1 of the eighth): 75 hundredths each.
      {"Q5PS6U", kMark + "cKKTFc", 38 + (59 + 75 / 100.0) / 60, 76 + (29 + 75 / 100.0) / 60, 270, 35, true},
      // Characters below "0" and "@" count as 0, missing ones too.
      {"  !!//", kMark + " !\"#$%", 0, 0, 0, 0, false},
      {"", "", 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    Compressed p = UnpackCompressed(c.dest, c.info);
    SCOPED_TRACE(c.dest);
    EXPECT_NEAR(p.lat, c.lat, 1e-5);
    EXPECT_NEAR(p.lon, c.lon, 1e-5);
    EXPECT_EQ(p.course, c.course);
    EXPECT_EQ(p.speed, c.speed);
    EXPECT_EQ(p.currentFix, c.fix);
  }
}

TEST(Czova, RewritesTheLineAsATimedPositionReport) {
  struct Case {
    std::string line;
    std::string out;
  };
  const std::string blanks(21, ' ');
  const std::string oldFix = " (old fix)";
  const Case cases[] = {
      {"N0CALL>Q5PS6U:" + kMark + "`KKTFc",
       "N0CALL>Q5PS6U:@151200/3859.11N/07629.11W.270/035/ZOVAc " + blanks},
      // Old fix: characters 11-20 of the comment say so.
      {"N0CALL>H00000:" + kMark + "@@@@@@",
       "N0CALL>H00000:@151200/0000.00N/00000.00W.000/000/ZOVAc " + std::string(10, ' ') + oldFix + " "},
      {"N0CALL>H00000:" + kMark + "`@@B@m",
       "N0CALL>H00000:@151200/0000.00N/00000.00W.000/450/ZOVAc " + blanks},
      // A comment after "*", with a digipeater path in the header.
      {"VK2ABC>53KL1D,WIDE2-1:" + kMark + "@ObY{x*Sydney",
       "VK2ABC>53KL1D,WIDE2-1:@151200/3352.15S/15112.34E.359/120/ZOVAc *Sydney   " + oldFix + std::string(8, ' ')},
      {"N0CALL>Q5PS6U:" + kMark + "`KKTFc*Mobile on I-95",
       "N0CALL>Q5PS6U:@151200/3859.11N/07629.11W.270/035/ZOVAc *Mobile on I-95" + blanks},
  };
  for (const auto& c : cases) {
    CzStation s;
    const Packet in = SplitPacket(c.line, false);
    std::optional<Packet> out = Czova(s.st(), in);
    ASSERT_TRUE(out) << c.line;
    EXPECT_EQ(out->line, c.out) << c.line;
    // The header stays as it was.
    EXPECT_EQ(out->c, in.c) << c.line;
    EXPECT_EQ(out->call10, in.call10) << c.line;
    EXPECT_EQ(out->info().substr(0, 8), "@151200/") << c.line;
    EXPECT_EQ(s.t().InProc, "Finished Czova");
  }
}

TEST(Czova, SymbolOfAKnownSenderOrADot) {
  struct Case {
    const char* call;
    bool known;          // in the P-List (at an index above 0)
    const char* latest;  // its L-List text ("" = not in the L-List)
    char symbol;
  };
  const Case cases[] = {
      {"N0CALL", false, "", '.'},
      {"N0CALL-9", true, "", '>'},    // the SSID's symbol
      {"N0CALL", true, "", '/'},      // SSID 0
      {"N0CALL-7", true, "{K}on the road", 'K'},  // a braced symbol in its text
      {"N0CALL-15", true, "", 'v'},
      {"N0CALL-5", false, "{K}", '.'},  // in the L-List only: still a newcomer
  };
  for (const auto& c : cases) {
    CzStation s;
    std::string call10 = Call10(c.call);
    if (c.known) AddP(s.st(), call10);
    if (*c.latest) {
      AddL(s.st(), call10);
      s.t().LList[s.t().LIdx] = call10 + "151200 " + c.latest;
    }
    s.t().PIdx = s.t().LIdx = -1;  // left over from another packet
    std::string line = std::string(c.call) + ">Q5PS6U:" + kMark + "`KKTFc";
    std::optional<Packet> out = Czova(s.st(), SplitPacket(line, false));
    ASSERT_TRUE(out) << c.call;
    size_t colon = line.find(':');
    ASSERT_GT(out->line.size(), colon + 27) << c.call;
    EXPECT_EQ(out->line[colon + 27], c.symbol) << c.call;
    EXPECT_EQ(s.t().PIdx, -1) << "the lookup leaves the current entries as they are";
    EXPECT_EQ(s.t().LIdx, -1);
  }
}

TEST(Czova, ThePositionDecoderStoresTheRewrittenLine) {
  CzStation s;
  std::optional<Packet> out = Czova(s.st(), SplitPacket("N0CALL>Q5PS6U:" + kMark + "`KKTFc*Mobile", false));
  ASSERT_TRUE(out);
  PosResult r = PosRpt(s.st(), *out, -1);
  ASSERT_TRUE(r.accepted());
  const Rec80& rec = *r.NewPos;
  EXPECT_EQ(rec.cols(1, 17), "N0CALL    151200 ");
  EXPECT_EQ(rec.cols(18, 25), "@151200/") << "receive time, not a time from the report";
  EXPECT_EQ(rec.cols(26, 44), "3859.11N/07629.11W.");
  EXPECT_EQ(rec.cols(45, 51), "270/035");
  EXPECT_EQ(rec.cols(52, 65), "/ZOVAc *Mobile");
}

TEST(Czova, MalformedLinesGiveNothingOrSomePosition) {
  CzStation s;
  // Without a header colon at column 7 or later there is no line to build.
  const std::string none[] = {"", ":", "N0>:" + kMark, "N0CAL:" + kMark + "`KKTFc", "N0CALL>Q5PS6U"};
  for (const std::string& line : none)
    EXPECT_FALSE(Czova(s.st(), SplitPacket(line, false))) << line;
  // Anything else gives some position and the line's fixed layout.
  const std::string some[] = {"N0CALL>:" + kMark, "N0CALL>ABC:" + kMark + "\xff\xfe", "N0CALL>\x01\x02:x",
                              "N0CALL>zzzzzz:" + kMark + "\x7f\x7f\x7f\x7f\x7f\x7f"};
  for (const std::string& line : some) {
    long c = line.find(':') + 1;
    std::optional<Packet> made = Czova(s.st(), SplitPacket(line, false));
    SCOPED_TRACE(line);
    ASSERT_TRUE(made);
    const std::string& out = made->line;
    ASSERT_EQ(out.substr(0, c), line.substr(0, c));
    EXPECT_EQ(out.substr(c, 8), "@151200/");
    EXPECT_EQ(out[c + 16], '/');
    EXPECT_EQ(out.substr(c + 34, 7), "/ZOVAc ");
    EXPECT_GE(out.size(), static_cast<size_t>(c + 41 + 21));
  }
}

}  // namespace
}  // namespace zova
