// The configuration file: written and read back unchanged, the repairs made while reading,
// and files that are short or damaged.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "platform/error.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;

namespace {

using test::Files;
using test::TestStation;

// Fills one station with values that differ from the defaults, saves it, loads the file into a
// second station and compares the texts of both. The text is taken before the save, so the test
// also shows that WriteConfig puts exactly that text in the file.
TEST(Config, WhatIsWrittenReadsBackTheSame) {
  TestStation a(Files::InMemory);
  auto& s = a.st();
  BuildOwnRecords(s, "KB1ABC-9");
  s.cfg.tncPort = "COM2:";
  s.cfg.kamTnc = true;
  s.cfg.tncBaud = "1200";
  s.view.CenLat = 42.5f;
  s.view.CenLon = -71.25f;
  s.view.Range = 64;
  s.tx.MaxPer = 1800;
  // The path begins with a blank that belongs to it, so the reader must not trim the line; the
  // check on UnPath below depends on that.
  s.tx.UnPath = " VIA WIDE2-2";
  s.mode.HfBand = true;
  s.cfg.gpsPort2 = true;
  s.cfg.port2 = "COM1:";
  s.cfg.port2Baud = "4800";
  s.cfg.timeZone = -8;
  s.cfg.zuluClock = true;
  s.cfg.magVar = -14;
  s.cfg.dfUnit = 99;
  s.cfg.dfRate = 5;
  s.cfg.DigiAlias = "WIDE";
  s.cfg.altPaths[3] = "V WIDE1-1";
  s.view.ViewMem[5] = {40.1f, -75.5f, 16};
  std::string text = ConfigText(s);
  ASSERT_EQ(WriteConfig(s), 0);

  EXPECT_EQ(a.files().Text("CFIG71.ZOV"), text);
  TestStation b(Files::InMemory);
  // The file is put back under a name in small letters and must still be found, since names are
  // matched without regard to case.
  b.files().Put("cfig71.zov", *a.files().Text("CFIG71.ZOV"));
  ASSERT_EQ(LoadConfig(b.st()), 0);
  EXPECT_EQ(ConfigText(b.st()), text);
  // OwnCall gives the call padded to ten columns, so the eight characters are followed by two
  // blanks.
  EXPECT_EQ(OwnCall(b.st()), "KB1ABC-9  ");
  EXPECT_FLOAT_EQ(b.st().view.CenLon, -71.25f);
  EXPECT_EQ(b.st().tx.UnPath, " VIA WIDE2-2");
  EXPECT_EQ(b.st().cfg.dfRate, 5);
  // A station that never set the DF rate keeps the reserved numbers as they were.
  EXPECT_NE(ConfigText(TestStation().st()).find("\r\n0,0,0,0,0\r\n"), std::string::npos);
}

TEST(Config, ReadingRepairsWhatCannotBeUsed) {
  TestStation ts(Files::InMemory);
  std::string text = ConfigText(ts.st());
  // Another map list file name, a maximum interval below ten minutes, a zero range.
  auto replace = [&](const std::string& from, const std::string& to) {
    auto at = text.find(from);
    // A failed ASSERT only leaves the lambda, not the test. It is still needed here: without it,
    // replace would be called with npos and throw.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("MAPLIST.USA", "EUROPE.LST");
  replace(" 1200 , Maximum", " 300 , Maximum");
  // Only the range of 0 is repaired, to 8192. The centre in the same line is usable, so its
  // latitude of 1 is kept, as the last check shows.
  replace("0,0,8192", "1,2,0");
  ts.files().Put("CFIG71.ZOV", text);
  ASSERT_EQ(LoadConfig(ts.st()), 0);
  EXPECT_EQ(ts.st().cfg.mapList, "MAPLIST.USA");
  // A map list name ends at its first blank, so what is saved reads back the same.
  replace("EUROPE.LST", "MAPLIST.U   230101 @230101 notes");
  // The text still holds the other two changes, so the checks on the interval and the range that
  // follow are made after this second load.
  ts.files().Put("CFIG71.ZOV", text);
  ASSERT_EQ(LoadConfig(ts.st()), 0);
  EXPECT_EQ(ts.st().cfg.mapList, "MAPLIST.U");
  // An interval of 300 is set to 1200, not raised to the lowest allowed value of 600.
  EXPECT_EQ(ts.st().tx.MaxPer, 1200);
  EXPECT_EQ(ts.st().view.Range, 8192);
  EXPECT_FLOAT_EQ(ts.st().view.CenLat, 1);
}

TEST(Config, LinesEndedTheOldWaysAndQuotesInsideItems) {
  TestStation a(Files::InMemory);
  // Puts a quoted "4800" in the text for the third case to change; the default is 9600.
  a.st().cfg.tncBaud = "4800";
  const std::string text = ConfigText(a.st());
  struct Case {
    const char* name;
    std::string file;
  };
  std::string crOnly = text, lfOnly = text, quoted = text;
  // Each round makes the text one character shorter, so the loop ends when no CR LF pair is left.
  for (size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) crOnly.replace(at, 2, "\r");
  for (size_t at; (at = lfOnly.find("\r\n")) != std::string::npos;) lfOnly.replace(at, 2, "\n");
  // The six characters "4800" with their quotes become 48"00, an item with a quote in its middle
  // and none around it. It must still read as 4800, so the quote is dropped.
  quoted.replace(quoted.find("\"4800\""), 6, "48\"00");
  const Case cases[] = {{"CR alone", crOnly}, {"LF alone", lfOnly}, {"a quote inside an item", quoted}};
  for (const auto& c : cases) {
    TestStation ts(Files::InMemory);
    ts.files().Put("CFIG71.ZOV", c.file);
    ASSERT_EQ(LoadConfig(ts.st()), 0) << c.name;
    EXPECT_EQ(ConfigText(ts.st()), text) << c.name;
  }
}

TEST(Config, MissingShortAndDamagedFiles) {
  {
    TestStation ts(Files::InMemory);
    // Only a missing file gives 53 and leaves configLoaded off; the damaged files below, even the
    // empty one, load with 0.
    EXPECT_EQ(LoadConfig(ts.st()), 53);
    EXPECT_FALSE(ts.st().core.configLoaded);
  }
  // Files cut short or full of rubbish load what they have and keep defaults elsewhere.
  const char* files[] = {
      "",
      "N0CALL    230101 @230101/4200.00N/07100.00W/Hi\r\n",
      "N0CALL\r\nbeacon\r\nMAPLIST.USA\r\n\"COM9\r\n,,,,\r\n\"\r\n1e999,-1e999,nan\r\n",
      "\xff\xfe\x01\x02\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n99999999999,x\r\n",
  };
  for (const char* f : files) {
    TestStation ts(Files::InMemory);
    ts.files().Put("CFIG71.ZOV", f);
    EXPECT_EQ(LoadConfig(ts.st()), 0) << f;
    // With a start of 0, rfind matches only at the beginning, so this asks whether the file starts
    // with N0CALL. In those files the call must be read even though the lines after it are cut off
    // or rubbish.
    if (std::string(f).rfind("N0CALL", 0) == 0) {
      EXPECT_EQ(OwnCall(ts.st()), "N0CALL    ") << f;
    }
    // Overflowing numbers, nan, an unclosed quote and missing lines must all leave these settings
    // at their defaults.
    EXPECT_EQ(ts.st().tx.MaxPer, 1200) << f;
    EXPECT_GT(ts.st().view.Range, 0) << f;
    EXPECT_EQ(ts.st().cfg.tncBaud, "9600") << f;
  }
}

TEST(Config, ASaveThatFailsKeepsTheOldFileAndSaysWhy) {
  TestStation ts(Files::InMemory);
  auto& s = ts.st();
  ASSERT_EQ(WriteConfig(s), 0);
  const std::string saved = *ts.files().Text("CFIG71.ZOV");
  // Changes one setting so that the new text differs from the saved one; otherwise the comparison
  // after the failed save could not tell whether the old file was kept.
  s.tx.UnPath = " VIA WIDE2-2";
  ts.files().FailWrites(ENOSPC);
  EXPECT_EQ(WriteConfig(s), platform::kErrDeviceIo);
  EXPECT_EQ(ts.files().Text("CFIG71.ZOV"), saved);
  EXPECT_EQ(s.core.FileName, "\\CFIG71.ZOV");
  EXPECT_EQ(s.core.FileReason, std::strerror(ENOSPC));
  // The message is looked for at a fixed place, the 13 characters from offset 51 of the first row.
  EXPECT_EQ(s.scr().TextRow(1).substr(51, 13), "  I/O-glitch-");
  ts.files().FailWrites(0);
  ASSERT_EQ(WriteConfig(s), 0);
  // A save that succeeds clears the reason left by the one that failed.
  EXPECT_EQ(s.core.FileReason, "");
  EXPECT_NE(ts.files().Text("CFIG71.ZOV")->find(" VIA WIDE2-2\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zova

namespace zova {
namespace {

TEST(FirstSetup, AnswersBecomeTheSettings) {
  struct Case {
    const char* name;
    std::string keys;  // every reply, each ended by Enter
    bool (*check)(const Station&);
    bool pause;        // the conflict or COM3/4 warning stops for 4 s
  };
  // A bare Enter takes the default of its question. A time zone of 12 is refused and leaves -5.
  // COM3 shares its interrupt with COM1, so the second port becomes NONE after the warning, while
  // COM4 beside COM1 gives the warning but is kept. With the GPS, a moving period of 300 sets the
  // position period to half of it, 150.
  const Case cases[] = {
      {"no TNC", "N0CALL\rN\r\r\r\r",
       [](const Station& s) { return s.cfg.tncPort == "NONE" && !s.cfg.tncPortOn && !s.tx.XmitOn; }, false},
      {"HF KAM on COM2, zulu clock", "k1abc\r2\r1200\rH\rK\rZ\r-8\r\r",
       [](const Station& s) {
         return OwnCall(s) == "K1ABC     " && s.cfg.tncPort == "COM2:" && s.cfg.tncBaud == "1200" &&
                s.mode.HfBand && s.tx.UnPath.empty() && s.cfg.kamTnc && s.cfg.zuluClock && s.cfg.timeZone == -8;
       },
       false},
      {"time zone out of range", "N0CALL\r\r\r\rA\r\r12\r\r",
       [](const Station& s) { return s.cfg.timeZone == -5 && s.cfg.aeaTnc && s.cfg.tncPort == "COM1:"; }, false},
      {"ports sharing an interrupt", "N0CALL\r1\r\r\r\r\r\r3\r",
       [](const Station& s) { return s.cfg.port2 == "NONE" && !s.cfg.gpsPort2; }, true},
      {"weather station", "N0CALL\r1\r\r\r\r\r\r2\rW\r100\r\r\r",
       [](const Station& s) {
         return s.cfg.port2 == "COM2:" && s.cfg.wxStation && s.cfg.port2Baud == "2400" && s.cfg.devPeriod == 20 &&
                s.cfg.rainRes == 100;
       },
       false},
      {"GPS with its periods", "N0CALL\r1\r\r\r\r\r\r2\rG\r\r2\r300\r",
       [](const Station& s) {
         return s.cfg.gpsPort2 && s.cfg.port2Baud == "4800" && s.cfg.devPeriod == 5 && s.tx.MovePer == 300 &&
                s.tx.PosPer == 150;
       },
       false},
      {"Doppler DF unit on COM4", "N0CALL\r1\r\r\r\r\r\r4\rD\rD\r9600\r\r\r6\r",
       [](const Station& s) {
         return s.cfg.dfUnit == 99 && s.tx.MovePer == 20 && s.cfg.devPeriod == 10 && s.cfg.port2Baud == "9600" &&
                s.cfg.dfRate == 6;
       },
       true},
      {"mouse", "N0CALL\r1\r\r\r\r\r\r2\rM\r",
       [](const Station& s) { return s.cfg.mouse && s.cfg.port2Baud == "1200"; }, false},
  };
  for (const auto& c : cases) {
    TestStation ts;
    // All replies are queued before FirstSetup starts, since it asks its questions one after
    // another without returning.
    for (char k : c.keys) ts.plat().TypeAhead(std::string(1, k));
    const double t0 = ts.st().Timer();
    FirstSetup(ts.st());
    EXPECT_TRUE(c.check(ts.st())) << c.name;
    // A key left over means that the setup asked fewer questions than the case has replies for.
    EXPECT_FALSE(ts.plat().KeyWaiting()) << c.name;
    // Compared with the flag in both directions: the warning must hold for at least 4 seconds, and
    // the cases without one must not reach that time.
    EXPECT_EQ(ts.st().Timer() - t0 >= 4, c.pause) << c.name;
    EXPECT_EQ(ts.st().view.Range, 8192) << c.name;
    EXPECT_EQ(ts.st().pages.Page, Page::Map) << c.name;
  }
}

}  // namespace
}  // namespace zova
