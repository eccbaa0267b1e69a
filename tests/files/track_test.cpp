// The track memory rolling over into a track history file: a position update that finds the
// memory full has it written (the station's writeTrack hook) and restarted from the P-List,
// and a memory that cannot be written is kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/station.h"
#include "core/tables.h"
#include "files/history.h"
#include "lists/maintenance.h"
#include "lists/maintenance_station.h"
#include "test_station.h"

namespace zova {

using namespace zova::lists;
using namespace zova::files;

namespace {

namespace fs = std::filesystem;
using namespace zova::test;

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The list-maintenance station with the track history hooked in, as the program starts it.
class TrackRollTest : public MaintenanceTest {
 protected:
  TrackRollTest() { st().hooks.writeTrack = [](Station& s) { files::WriteTrack(s); }; }
};

TEST_F(TrackRollTest, FullTrackMemoryIsWrittenAndRestartedFromThePList) {
  fs::create_directories(ts_.dir() / "HSTS");
  st().mode.logging = true;
  t().Stamp = "151234";
  FillP(3);
  for (int i = 1; i <= 198; ++i) t().TrackMem[i] = PosRec("TRK" + std::to_string(i), "3859.11", "07629.11") + "   ";
  t().TrackCnt = 198;
  const std::string next = PosRec(CallOf(2), "3900.00", "07700.00");
  Update(2, next);

  const fs::path file = ts_.dir() / "HSTS" / "TK151234.HST";
  ASSERT_TRUE(fs::exists(file));
  std::string want;
  for (int i = 1; i <= 198; ++i) want += PosRec("TRK" + std::to_string(i), "3859.11", "07629.11") + "\r\n";
  EXPECT_EQ(FileText(file), want);
  // Restarted: P-List entries 1..3 (entry 2 already updated), then the new copy.
  ASSERT_EQ(t().TrackCnt, 4);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t().TrackMem[i], t().PList[i]) << i;
  EXPECT_EQ(t().TrackMem[2].str(), Rec80(next).str());
  EXPECT_EQ(t().TrackMem[4].str(), Rec80(next).str());
  EXPECT_TRUE(ScreenShows(" | TRACK-HISTORY=HSTS\\TK151234.HST"));
}

TEST_F(TrackRollTest, TrackRollOverWithoutLoggingRestartsWithoutAFile) {
  fs::create_directories(ts_.dir() / "HSTS");
  st().mode.logging = false;
  t().Stamp = "151234";
  FillP(2);
  for (int i = 1; i <= 199; ++i) t().TrackMem[i] = PosRec("TRK", "3859.11", "07629.11");
  t().TrackCnt = 197;
  Update(1, PosRec(CallOf(1), "3900.00", "07700.00"));
  EXPECT_EQ(t().TrackCnt, 198);  // 197 is not yet full
  Update(1, PosRec(CallOf(1), "3901.00", "07700.00"));
  EXPECT_EQ(t().TrackCnt, 3);
  EXPECT_TRUE(fs::is_empty(ts_.dir() / "HSTS"));
}

TEST_F(TrackRollTest, TrackMemoryIsKeptWhenTheHistoryCannotBeWritten) {
  // No HSTS folder: the trap reports it, and nothing in the memory is lost.
  st().mode.logging = true;
  t().Stamp = "151234";
  FillP(2);
  for (int i = 1; i <= 198; ++i) t().TrackMem[i] = PosRec("TRK" + std::to_string(i), "3859.11", "07629.11");
  t().TrackCnt = 198;
  const std::string first = PosRec(CallOf(1), "3900.00", "07700.00");
  Update(1, first);
  EXPECT_TRUE(ScreenShows("ERROR! Check your ZOVA SUBDIRECTORIES"));
  ASSERT_EQ(t().TrackCnt, 199);
  EXPECT_EQ(t().TrackMem[1].trimmed(), PosRec("TRK1", "3859.11", "07629.11"));
  EXPECT_EQ(t().TrackMem[199].str(), Rec80(first).str());
  // Still unwritable and full: the memory stays whole.
  Update(1, PosRec(CallOf(1), "3901.00", "07700.00"));
  EXPECT_EQ(t().TrackCnt, 199);
  EXPECT_EQ(t().TrackMem[199].str(), Rec80(first).str());
  // Once the folder exists the next move writes all 199 and restarts.
  fs::create_directories(ts_.dir() / "HSTS");
  Update(1, PosRec(CallOf(1), "3902.00", "07700.00"));
  EXPECT_EQ(t().TrackCnt, 3);
  const std::string text = FileText(ts_.dir() / "HSTS" / "TK151234.HST");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 199);
}


}  // namespace
}  // namespace zova
