// Track history files: where a name is placed, when the file is written, its exact format,
// the restart of the track memory, and what happens when the file cannot be written.
#include "files/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/station.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  fs::path File() const { return ts_.dir() / "HSTS" / "TK150930.HST"; }
  void SetUp() override {
    t().Stamp = "150930";
    t().PCnt = 2;
    t().PList[1] = "W1AW      150930 @150930z3859.11N/07629.11W>090/025/one";
    t().PList[2] = "K2BB      150930 !******/4012.34N/07456.78W-";
    t().TrackCnt = 3;
    t().TrackMem[1] = "A         150900 @150900z3859.11N/07629.11W>   ";
    t().TrackMem[2] = "B         150901 !******/4012.34N/07456.78W-trailing  ";
    t().TrackMem[3] = "C         150902 *150902z3800.00N/07600.00W/";
  }
  test::TestStation ts_;
};

TEST_F(HistoryTest, WritesRightTrimmedLinesAndRestartsFromThePList) {
  fs::create_directories(ts_.dir() / "HSTS");
  EXPECT_EQ(TrackFileName(st()), "HSTS\\TK150930.HST");
  st().mode.logging = true;
  EXPECT_EQ(WriteTrack(st()), 0);
  EXPECT_EQ(FileText(File()),
            "A         150900 @150900z3859.11N/07629.11W>\r\n"
            "B         150901 !******/4012.34N/07456.78W-trailing\r\n"
            "C         150902 *150902z3800.00N/07600.00W/\r\n");
  ASSERT_EQ(t().TrackCnt, 2);
  EXPECT_EQ(t().TrackMem[1], t().PList[1]);
  EXPECT_EQ(t().TrackMem[2], t().PList[2]);
  EXPECT_NE(st().scr().TextRow(st().scr().TextRows()).find(" | TRACK-HISTORY=HSTS\\TK150930.HST"), std::string::npos);
}

TEST_F(HistoryTest, LoggingOrForceDecidesWhetherAFileIsWritten) {
  fs::create_directories(ts_.dir() / "HSTS");
  struct Case {
    bool logging, forced, file;
  };
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    SetUp();
    fs::remove(File());
    st().mode.logging = c.logging;
    EXPECT_EQ(WriteTrack(st(), c.forced), 0);
    EXPECT_EQ(fs::exists(File()), c.file) << c.logging << c.forced;
    EXPECT_EQ(t().TrackCnt, 2) << c.logging << c.forced;  // restarted in every case
  }
}

TEST_F(HistoryTest, EmptyMemoryWritesNothing) {
  fs::create_directories(ts_.dir() / "HSTS");
  t().TrackCnt = 0;
  EXPECT_EQ(WriteTrack(st(), true), 0);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(t().TrackCnt, 0);
}

TEST_F(HistoryTest, ASecondWriteInTheSameMinuteAddsToTheFile) {
  fs::create_directories(ts_.dir() / "HSTS");
  EXPECT_EQ(WriteTrack(st(), true), 0);
  const std::string first = FileText(File());
  EXPECT_EQ(WriteTrack(st(), true), 0);  // now the two P-List copies
  EXPECT_EQ(FileText(File()), first +
                                  "W1AW      150930 @150930z3859.11N/07629.11W>090/025/one\r\n"
                                  "K2BB      150930 !******/4012.34N/07456.78W-\r\n");
  EXPECT_FALSE(fs::exists(ts_.dir() / "HSTS" / "TK150930.HST.tmp~"));
}

// Many roll-overs in one minute (a flood of moving stations) add each one's records to the
// end of the same file: it is the same file throughout, not replaced by a copy, and reads
// as all the records in order. A last line left unended is ended before the next ones.
TEST_F(HistoryTest, RollOversWithinAMinuteAreAddedAtTheEnd) {
  fs::create_directories(ts_.dir() / "HSTS");
  std::ofstream(File(), std::ios::binary) << "EARLIER   150930 unended";
  const auto inode = [&] {
    struct stat s {};
    ::stat(File().c_str(), &s);
    return s.st_ino;
  };
  const auto before = inode();
  std::string want = "EARLIER   150930 unended\r\n";
  for (int roll = 0; roll < 50; ++roll) {
    t().TrackCnt = 1;
    t().TrackMem[1] = "R" + std::to_string(roll) + "        150930 @150930z3859.11N/07629.11W>";
    want += std::string(t().TrackMem[1].trimmed()) + "\r\n";
    ASSERT_EQ(WriteTrack(st(), true), 0);
  }
  EXPECT_EQ(FileText(File()), want);
  EXPECT_EQ(inode(), before);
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

}  // namespace
}  // namespace zova
