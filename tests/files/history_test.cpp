// Track history files: where a name is placed, when the file is written, its exact format,
// the restart of the track memory, and what happens when the file cannot be written.
#include "files/history.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/station.h"
#include "platform/error.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;

namespace {

// The cases turn on a backslash or a drive's colon in the name: with one of them it stays as
// typed, otherwise the folder goes in front. A leading dot alone is no path, so ".TRACK" gets the
// folder, and a name of one letter must pass the same tests.
TEST(PlaceInDir, PrefixesUnlessTheNameSaysWhereItLives) {
  struct Case {
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"TK151200.HST", "HSTS\\TK151200.HST"},
      {"C:TRACK.HST", "C:TRACK.HST"},
      {"\\TRACK.HST", "\\TRACK.HST"},
      {"..\\OLD\\TRACK.HST", "..\\OLD\\TRACK.HST"},
      {".TRACK", "HSTS\\.TRACK"},
      {"X", "HSTS\\X"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceInDir("HSTS", c.name), c.want) << c.name;
}

class HistoryTest : public ::testing::Test {
 protected:
  Station& st() { return ts_.st(); }
  Tables& t() { return ts_.st().tbl; }
  // The name follows from the stamp that SetUp sets. The result is empty when there is no such
  // file, which is how the tests see that nothing was written.
  std::optional<std::string> File() { return ts_.files().Text("HSTS/TK150930.HST"); }
  // Runs before each test, and is called again by hand where one test writes several times. The
  // P-List has two entries and the track memory three, so a TrackCnt of 2 means that the memory
  // was restarted and 3 that it was kept.
  void SetUp() override {
    t().Stamp = "150930";
    t().PCnt = 2;
    t().PList[1] = "W1AW      150930 @150930z3859.11N/07629.11W>090/025/one";
    t().PList[2] = "K2BB      150930 !******/4012.34N/07456.78W-";
    t().TrackCnt = 3;
    // The blanks at the end of the first two records are there to be trimmed when the file is
    // written.
    t().TrackMem[1] = "A         150900 @150900z3859.11N/07629.11W>   ";
    t().TrackMem[2] = "B         150901 !******/4012.34N/07456.78W-trailing  ";
    t().TrackMem[3] = "C         150902 *150902z3800.00N/07600.00W/";
  }
  test::TestStation ts_{test::Files::InMemory};
};

TEST_F(HistoryTest, WritesRightTrimmedLinesAndRestartsFromThePList) {
  ts_.files().PutFolder("HSTS");
  EXPECT_EQ(TrackFileName(st()), "HSTS\\TK150930.HST");
  st().mode.logging = true;
  EXPECT_EQ(WriteTrack(st()), 0);
  EXPECT_EQ(File(),
            "A         150900 @150900z3859.11N/07629.11W>\r\n"
            "B         150901 !******/4012.34N/07456.78W-trailing\r\n"
            "C         150902 *150902z3800.00N/07600.00W/\r\n");
  // After the write the memory starts again with a copy of the P-List, so the next history opens
  // with the last known place of each station.
  ASSERT_EQ(t().TrackCnt, 2);
  EXPECT_EQ(t().TrackMem[1], t().PList[1]);
  EXPECT_EQ(t().TrackMem[2], t().PList[2]);
  EXPECT_NE(st().scr().TextRow(st().scr().TextRows()).find(" | TRACK-HISTORY=HSTS\\TK150930.HST"), std::string::npos);
}

TEST_F(HistoryTest, LoggingOrForceDecidesWhetherAFileIsWritten) {
  ts_.files().PutFolder("HSTS");
  struct Case {
    bool logging, forced, file;
  };
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    // The write in the round before left two P-List copies in the memory, so the three records are
    // set up again.
    SetUp();
    // A write adds to a file that is already there, and File would also find the one from the
    // round before, so it has to go first.
    ts_.files().Remove("HSTS/TK150930.HST");
    st().mode.logging = c.logging;
    EXPECT_EQ(WriteTrack(st(), c.forced), 0);
    EXPECT_EQ(File().has_value(), c.file) << c.logging << c.forced;
    // With logging off and no force the records are dropped without being written, and the memory
    // still restarts.
    EXPECT_EQ(t().TrackCnt, 2) << c.logging << c.forced;  // restarted in every case
  }
}

TEST_F(HistoryTest, EmptyMemoryWritesNothing) {
  ts_.files().PutFolder("HSTS");
  t().TrackCnt = 0;
  EXPECT_EQ(WriteTrack(st(), true), 0);
  EXPECT_FALSE(File());
  // An empty memory is not refilled from the P-List either, although that has two entries.
  EXPECT_EQ(t().TrackCnt, 0);
}

TEST_F(HistoryTest, ASecondWriteInTheSameMinuteAddsToTheFile) {
  ts_.files().PutFolder("HSTS");
  EXPECT_EQ(WriteTrack(st(), true), 0);
  // A copy is needed because the second write changes the file that the comparison starts from.
  const std::string first = *File();
  EXPECT_EQ(WriteTrack(st(), true), 0);  // now the two P-List copies
  EXPECT_EQ(File(), first +
                        "W1AW      150930 @150930z3859.11N/07629.11W>090/025/one\r\n"
                        "K2BB      150930 !******/4012.34N/07456.78W-\r\n");
  EXPECT_EQ(ts_.files().Entries("HSTS"), std::vector<std::string>{"TK150930.HST"});
  // A file whose last line lost its end (cut short, or edited) gets one before the records.
  ts_.files().Put("HSTS/TK150930.HST", "X         150900 !******/4012.34N/07456.78W-");
  // The memory again holds the two P-List copies, because the write before this one restarted it.
  // The lost line end is added first, or the W1AW record would run on in the line of X.
  EXPECT_EQ(WriteTrack(st(), true), 0);
  EXPECT_EQ(File(), "X         150900 !******/4012.34N/07456.78W-\r\n"
                    "W1AW      150930 @150930z3859.11N/07629.11W>090/025/one\r\n"
                    "K2BB      150930 !******/4012.34N/07456.78W-\r\n");
}

TEST_F(HistoryTest, UnwritableHistoryKeepsTheMemoryAndIsReported) {
  // No HSTS folder.
  const Rec80 second = t().TrackMem[2];
  EXPECT_EQ(WriteTrack(st(), true), 76);
  EXPECT_EQ(st().core.LastErr, 76);
  EXPECT_EQ(t().TrackCnt, 3);
  EXPECT_EQ(t().TrackMem[2], second);
  EXPECT_NE(st().scr().TextRow(st().scr().TextRows()).find("ERROR! Check your ZOVA SUBDIRECTORIES"),
            std::string::npos);
}

TEST_F(HistoryTest, AFullDiskKeepsTheMemoryAndTheFileAsTheyWere) {
  ts_.files().Put("HSTS/TK150930.HST", "EARLIER\r\n");
  ts_.files().FailWrites(ENOSPC);
  EXPECT_EQ(WriteTrack(st(), true), platform::kErrDeviceIo);  // the trap's retry fails too
  EXPECT_EQ(File(), "EARLIER\r\n");
  // The restart must wait until the write has succeeded; otherwise the three records would be gone
  // from the memory and missing from the file.
  EXPECT_EQ(t().TrackCnt, 3);
  EXPECT_EQ(st().core.FileName, "HSTS\\TK150930.HST");
  EXPECT_EQ(st().core.FileReason, std::strerror(ENOSPC));
  EXPECT_NE(st().scr().TextRow(1).find("I/O-glitch-"), std::string::npos);
  // Room again: the next write adds every record once.
  ts_.files().FailWrites(0);
  EXPECT_EQ(WriteTrack(st(), true), 0);
  // The failed tries left no part of the records behind, so each of the three follows EARLIER
  // exactly once.
  EXPECT_EQ(File(), "EARLIER\r\n"
                    "A         150900 @150900z3859.11N/07629.11W>\r\n"
                    "B         150901 !******/4012.34N/07456.78W-trailing\r\n"
                    "C         150902 *150902z3800.00N/07600.00W/\r\n");
}

}  // namespace
}  // namespace zova
