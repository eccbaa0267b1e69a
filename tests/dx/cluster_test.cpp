// The DX cluster parsers: line kinds, talk lines, spot fields and the band filter, the Morse
// text, the user and location replies and the listing lines; and the spot-listing store with
// its sort.
#include "dx/cluster.h"

#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "dx/spot_text.h"
#include "test_station.h"

namespace zova {

using namespace zova::dx;

namespace {

using test::SpotText;

// The kind rests on the exact start of the line, and case counts: "dx de K3DEMO:" is Other
// although "DX de K3DEMO:" is a Spot. "DX de" with nothing behind it is Other as well, and so is
// an empty line. WX and WWV bulletins share the Announcement kind with the "To ALL" and "To LOC"
// lines.
TEST(DxCluster, LineKinds) {
  struct Case {
    const char* info;
    DxKind kind;
  } cases[] = {
      {"DX de K3DEMO:    14025.0  JA1XYZ", DxKind::Spot}, {"To ALL de W0DXC <2132Z> : open", DxKind::Announcement},
      {"To LOC de K0KS : net", DxKind::Announcement},     {"WX de W0KS <2134Z> : storm", DxKind::Announcement},
      {"WWV de W0DXC <21>: SFI=150", DxKind::Announcement}, {"User           KA0USR", DxKind::User},
      {"Location       39 03 N", DxKind::Location},        {"dx de K3DEMO:", DxKind::Other},
      {"DX de", DxKind::Other},                             {"", DxKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(LineKind(c.info), c.kind) << c.info;
}

// A talk line needs an addressee, " de ", a sender and a ": " soon after that sender. The sender's
// time may stand bare, in angle brackets or not at all, and it shows up in none of the parsed
// fields. Bells at the end are dropped, and an empty text still counts as talk.
TEST(DxCluster, TalkLines) {
  struct Case {
    const char* info;
    bool talk;
    const char *addressee, *sender, *text;
  } cases[] = {
      {"N0DEMO de W0KS 2136Z: are you on 14.230 tonight?\a\a", true, "N0DEMO", "W0KS", "are you on 14.230 tonight?"},
      // A six-character sender with its time.
      {"N0DEMO de KA0USR 2136Z: hi there", true, "N0DEMO", "KA0USR", "hi there"},
      {"W1AW de K0KS <2136Z> : qsl", true, "W1AW", "K0KS", "qsl"},
      {"VE3ABC-12 de N0DEMO: no time", true, "VE3ABC-12", "N0DEMO", "no time"},
      {"N0DEMO de W0KS 2136Z: ", true, "N0DEMO", "W0KS", ""},
      // Announcements and spots are no talk.
      {"To ALL de W0DXC <2132Z> : 20 m long path to Asia is open now", false, "", "", ""},
      {"To LOC de K0KS: net", false, "", "", ""},
      {"WWV de W0DXC <21>:   SFI=150, A=8", false, "", "", ""},
      {"DX de K3DEMO:    14025.0  JA1XYZ       CW", false, "", "", ""},
      // The ": " too far after the sender, no sender, no colon.
      {"N0DEMO de W0KS and a long story then: text", false, "", "", ""},
      {"N0DEMO de : text", false, "", "", ""},
      {"N0DEMO de W0KS 2136Z text", false, "", "", ""},
      {"N0DEMO de", false, "", "", ""},
  };
  for (const auto& c : cases) {
    // A fresh Talk for each case, so that fields filled by an earlier line cannot satisfy the
    // checks of a later one.
    Talk t;
    // ASSERT rather than EXPECT: the field checks below mean something only when the line was
    // accepted or refused as expected.
    ASSERT_EQ(ParseTalk(c.info, t), c.talk) << c.info;
    // For a refused line only the result is checked; what ParseTalk leaves in t is not pinned down
    // here.
    if (!c.talk) continue;
    EXPECT_EQ(t.addressee, c.addressee) << c.info;
    EXPECT_EQ(t.sender, c.sender) << c.info;
    EXPECT_EQ(t.text, c.text) << c.info;
  }
}

// The frequency is in kHz and mhz holds its whole MHz, so 3525.0 gives 3. The locator is the
// comment's first word when that has four characters: "EM15" and also "IOTA" count, "SSB" and
// "CWloud" do not. A call is cut to ten characters, so "JA1XYZ/MM123" becomes "JA1XYZ/MM1". Filter
// 0 passes every case, 1 takes HF and 2 takes VHF; 28 MHz passes both.
TEST(DxCluster, SpotFieldsAndTheBandFilter) {
  struct Case {
    std::string info;
    std::string call;
    bool mhzKnown;
    int mhz;
    std::string locator;
    bool iota;
    bool all, hf, vhf;  // passes the filters 0, 1, 2
  } cases[] = {
      {SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW loud into the midwest"), "JA1XYZ", true, 14, "", false, true, true, false},
      {SpotText("KA0USR", "144300.0", "W5XYZ", "EM15 meteor scatter"), "W5XYZ", true, 144, "EM15", false, true, false, true},
      {SpotText("K0KS", "28450.0", "LU8ABC", "SSB"), "LU8ABC", true, 28, "", false, true, true, true},
      {SpotText("K0WIC", "3525.0", "VE7XYZ", "CW"), "VE7XYZ", true, 3, "", false, true, true, false},
      {SpotText("VE3XYZ", "21025.0", "VK2ABC", "IOTA OC-001 CW"), "VK2ABC", true, 21, "IOTA", true, true, true, false},
      {SpotText("W0DEN", "50125.0", "XE2ABC", "DL74 Es opening"), "XE2ABC", true, 50, "DL74", false, true, false, true},
      // A frequency that is not a number passes no band filter.
      {SpotText("K3DEMO", "abcde.0", "JA1XYZ", "CW"), "JA1XYZ", false, 0, "", false, true, false, false},
      {SpotText("K3DEMO", "1 025.0", "JA1XYZ", "CW"), "JA1XYZ", false, 0, "", false, true, false, false},
      // DX calls of one and of twelve characters; a comment of more than four characters first.
      {SpotText("K3DEMO", "14025.0", "X", "CWloud x"), "X", true, 14, "", false, true, true, false},
      {SpotText("K3DEMO", "14025.0", "JA1XYZ/MM123", "ZZ99 x"), "JA1XYZ/MM1", true, 14, "ZZ99", false, true, true, false},
  };
  for (const auto& c : cases) {
    const Spot s = ParseSpot(c.info);
    // SpotText fills exactly 75 columns here (26 up to the call, then 13, 31 and 5 for the time),
    // so these lines come back uncut.
    EXPECT_EQ(s.text, c.info) << c.info;
    EXPECT_EQ(s.call, c.call) << c.info;
    EXPECT_EQ(s.mhzKnown, c.mhzKnown) << c.info;
    // The 0 in the table for an unreadable frequency is only a filler; callers have to look at
    // mhzKnown before they use mhz.
    if (c.mhzKnown) {
      EXPECT_EQ(s.mhz, c.mhz) << c.info;
    }
    EXPECT_EQ(s.locator, c.locator) << c.info;
    EXPECT_EQ(s.iota, c.iota) << c.info;
    EXPECT_EQ(PassesBand(s, 0), c.all) << c.info;
    EXPECT_EQ(PassesBand(s, 1), c.hf) << c.info;
    EXPECT_EQ(PassesBand(s, 2), c.vhf) << c.info;
  }
  // A long noisy line is cut to 75 columns and trimmed; bells at its end go.
  const std::string noisy = SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW") + std::string(125, 'x');
  // The spot itself is 75 columns long and the noise starts at column 76, so the cut removes
  // precisely the 125 x's and keeps the time.
  EXPECT_EQ(ParseSpot(noisy).text, noisy.substr(0, 75));
  EXPECT_EQ(ParseSpot("DX de K3DEMO:    14025.0  JA1XYZ   \a\a").text, "DX de K3DEMO:    14025.0  JA1XYZ");
  // A line that ends before the call's column must give an empty call instead of reading past the
  // end.
  EXPECT_EQ(ParseSpot("DX de ").call, "");
}

// The accepted calls mix letters and digits and may carry "-" or "/". Refused are those that are
// too short ("K1") or too long (twelve characters), those of letters or digits alone, and those
// holding a colon, a blank or angle brackets.
TEST(DxCluster, PlausibleCalls) {
  for (const char* call : {"JA1XYZ", "W5XYZ", "VE3ABC-12", "KH6/W5XYZ", "4X4AB", "K1A"})
    EXPECT_TRUE(PlausibleCall(call)) << call;
  for (const char* call : {"", "X", "K1", "ABCDEF", "12345", "JA1XYZ/MM123", "JA1:XYZ", "W5 XY", "<2132Z>"})
    EXPECT_FALSE(PlausibleCall(call)) << call;
}

// With the frequency asked for, the place of the "." decides the layout. At column 23 the six
// columns before it follow "AT", so 14025 keeps a leading blank and 144300 has none. At column 20
// the digits on both sides are sent with "R" for the point. Without a "." only the call is sent.
TEST(DxCluster, MorseTextOfASpot) {
  struct Case {
    std::string text;
    bool freq;
    std::string morse;
  } cases[] = {
      {SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW"), false, "JA1XYZ"},
      {SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW"), true, "JA1XYZ AT 14025"},    // "." at 23
      {SpotText("KA0USR", "144300.0", "W5XYZ", "EM15"), true, "W5XYZ  AT144300"},   // "." at 23
      {"DX de K3DEMO:   14025.0   JA1XYZ", true, "JA1XYZ AT14025"},                   // "." at 22
      {"DX de K3DEMO:   144.300   W5XYZ", true, "W5XYZ AT144R300"},                   // "." at 20
      {"DX de K3DEMO:   1440300   W5XYZ", true, "W5XYZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpotMorse(c.text, c.freq), c.morse) << c.text;
}

// The user's call stands at column 16; "xxxx" is returned when nothing is there or when the word
// there, such as "Pat", is no call. A location is found whatever the label before it and with or
// without a blank before the hemisphere letter.
TEST(DxCluster, UserAndLocationReplies) {
  EXPECT_EQ(UserOf("User           KA0USR  Pat, Topeka"), "KA0USR");
  EXPECT_EQ(UserOf("User           "), "xxxx");
  EXPECT_EQ(UserOf("User  name     Pat"), "xxxx");
  struct Case {
    const char* info;
    bool valid;
    const char *lat, *lon;
  } cases[] = {
      {"Location       39 03 N  95 41 W", true, "3903.  N", "09541.  W"},
      {"Location: 35 41N 139 46E", true, "3541.  N", "13946.  E"},
      {"Locator 33 52 s 151 12 e", true, "3352.  S", "15112.  E"},
      {"Location       0 0 N 0 0 W", true, "0000.  N", "00000.  W"},
      {"Location       39 03 N", false, "", ""},
      {"Location       91 03 N 95 41 W", false, "", ""},
      {"Location       39 60 N 95 41 W", false, "", ""},
      {"Location       39 03 N 181 00 W", false, "", ""},
      {"Location       39 03 X 95 41 W", false, "", ""},
      {"Location       ZZ99", false, "", ""},
  };
  for (const auto& c : cases) {
    // Valid replies are padded to two latitude and three longitude degree digits, with blanks for
    // the hundredths: "0 0 N" becomes "0000.  N". Degrees beyond 90 or 180 and minutes of 60 make
    // the whole reply invalid, and then both texts stay empty.
    const Location l = ParseLocation(c.info);
    EXPECT_EQ(l.valid, c.valid) << c.info;
    EXPECT_EQ(l.lat, c.lat) << c.info;
    EXPECT_EQ(l.lon, c.lon) << c.info;
  }
}

// The frequency ends in column 9 and the call starts in column 12. At 85 columns this line is
// longer than a stored row, which the store test below relies on.
const std::string kListing1 =
    "  14025.0  JA1XYZ             14-Jun-97  2131Z CW loud into the midwest      <K3DEMO>";
const std::string kListing2 =
    "  28450.0  LU8ABC             14-Jun-97  2131Z SSB 10m open to the south     <K0KS>";
const std::string kListing3 =
    "  21025.0  VK2ABC             14-Jun-97  2132Z IOTA OC-001 CW                <VE3XYZ>";

// The store takes lines only in DX mode, ignores repeats, and sorts only when something was added
// since the last sort. The steps build on each other, so their order matters.
TEST(DxCluster, SpotListingStoreKeepsNewLinesAndSortsThem) {
  EXPECT_TRUE(IsListingLine(kListing1));
  EXPECT_FALSE(IsListingLine("W0DXC-2>N0DEMO:" + kListing1));
  EXPECT_FALSE(IsListingLine(SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW")));

  test::TestStation ts;
  Station& st = ts.st();
  EXPECT_FALSE(DxShow(st, kListing1)) << "only in DX mode";
  st.mode.DxMode = true;
  EXPECT_FALSE(DxSort(st)) << "nothing new to sort";
  // kListing1 comes twice and DxShow returns true both times: the result says that the line is a
  // listing line, not that a row was added.
  for (const auto& l : {kListing1, kListing2, kListing1, kListing3}) EXPECT_TRUE(DxShow(st, l));
  EXPECT_FALSE(DxShow(st, "not a listing line"));
  ASSERT_EQ(st.dx.listCnt, 3) << "a line already stored is ignored";
  // A row is one blank plus the first 79 columns of the line, 80 in all. Every column is therefore
  // one further right than in the line: the frequency at 2 to 10, the call from 13.
  EXPECT_EQ(std::string(st.tbl.LPath[1].trimmed()), " " + kListing1.substr(0, 79));
  EXPECT_TRUE(DxSort(st));
  // The highest frequency comes first.
  EXPECT_EQ(std::string(st.tbl.LPath[1].cols(2, 10)), "  28450.0");
  EXPECT_EQ(std::string(st.tbl.LPath[2].cols(2, 10)), "  21025.0");
  EXPECT_EQ(std::string(st.tbl.LPath[3].cols(2, 10)), "  14025.0");
  EXPECT_FALSE(DxSort(st)) << "sorted until a new line comes";

  // A full store drops its oldest row.
  for (int i = 0; i < 80; ++i) {
    std::string l = kListing1;
    // Index 11 is the call's first character. Six characters replace six, so the columns stay put,
    // and the new call makes each line differ from those stored; repeats would be ignored and the
    // store would not fill.
    l.replace(11, 6, "JA" + std::to_string(1000 + i));
    DxShow(st, l);
  }
  EXPECT_EQ(st.dx.listCnt, 78);
  EXPECT_EQ(std::string(st.tbl.LPath[78].cols(13, 18)), "JA1079");
  // 3 rows and 80 new ones make 83, so 5 have been dropped from the top: the three sorted ones,
  // JA1000 and JA1001.
  EXPECT_EQ(std::string(st.tbl.LPath[1].cols(13, 18)), "JA1002");
}

}  // namespace
}  // namespace zova
