// Replay: which file a typed name opens, which reports each source gives, the callsign
// filter, pause and continue, speeds and Q.
#include "files/replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;

namespace {

using test::Files;
using test::TestStation;

const char* kTrack =
    "K1AAA     151200 @151200/4200.00N/07100.00W>first\r\n"
    "W2CCC     151201 @151201/4100.00N/07300.00W>second\r\n"
    "K1BBB     151202 @151202/4210.00N/07110.00W>third\r\n"
    "K1AAA     151203 @151203/4201.00N/07101.00W>fourth\r\n";

void Keys(TestStation& ts, const std::string& keys) {
  for (char c : keys) ts.plat().TypeAhead(std::string(1, c));
}

std::vector<std::string> Calls(const std::vector<Rec80>& shown) {
  std::vector<std::string> out;
  for (const auto& r : shown) out.push_back(basic::RTrim(std::string(r.cols(1, 9))) + ":" + std::string(r.cols(18, 24)));
  return out;
}

TEST(Replay, TypedNamesOpenTheirFiles) {
  TestStation ts(Files::InMemory);
  ts.files().Put("HSTS/TRIP.HST", kTrack);
  ts.files().Put("BAKS/EVENT.BK", "c, 1 , 2 , 64 \r\nl,K1AAA\r\np,K1AAA     151200 @151200/4200.00N/07100.00W>x\r\na,z\r\n");
  ts.files().Put("NMEA/GPS.DOS", "$GPGGA,120000,4200.00,N,07100.00,W,1,04,1.0,10,M,,,,\r\n");
  struct Case {
    const char* reply;
    bool opens;
    ReplaySource::Kind kind;
    size_t lines, next;
  };
  const Case cases[] = {
      {"trip", true, ReplaySource::Track, 4, 0},
      {"Trip.hst", true, ReplaySource::Track, 4, 0},
      {"event.bk", true, ReplaySource::Backup, 4, 2},  // starts at the first P-List line
      {"nmea\\gps.dos", true, ReplaySource::Nmea, 1, 0},
      {"gps.dos", false, ReplaySource::Nmea, 0, 0},  // NMEA files are not looked for in a folder
      {"nothing", false, ReplaySource::Track, 0, 0},
      {"", false, ReplaySource::Memory, 0, 0},
  };
  for (const auto& c : cases) {
    ReplaySource src;
    EXPECT_EQ(OpenReplayFile(ts.st(), c.reply, src), c.opens) << c.reply;
    if (!c.opens) continue;
    EXPECT_EQ(src.kind, c.kind) << c.reply;
    EXPECT_EQ(src.lines.size(), c.lines) << c.reply;
    EXPECT_EQ(src.next, c.next) << c.reply;
  }
}

TEST(Replay, FilterPauseAndQuit) {
  struct Case {
    const char* name;
    std::string keys;  // the filter reply, then keys read while it runs
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"all stations", "\r", {"K1AAA:@151200", "W2CCC:@151201", "K1BBB:@151202", "K1AAA:@151203"}},
      {"a two-character filter", "k1\r", {"K1AAA:@151200", "K1BBB:@151202", "K1AAA:@151203"}},
      {"one station", "K1BBB\r", {"K1BBB:@151202"}},
      // P pauses after the first report; the next P continues with the second.
      {"pause and continue", "\rPP", {"K1AAA:@151200", "W2CCC:@151201", "K1BBB:@151202", "K1AAA:@151203"}},
      {"Q ends at once", "\rQ", {"K1AAA:@151200"}},
      {"Q while paused", "\rpq", {"K1AAA:@151200"}},
  };
  for (const auto& c : cases) {
    TestStation ts(Files::InMemory);
    ts.files().Put("HSTS/TRIP.HST", kTrack);
    ReplaySource src;
    ASSERT_TRUE(OpenReplayFile(ts.st(), "TRIP", src));
    Keys(ts, c.keys);
    EXPECT_EQ(Calls(ReplayRun(ts.st(), src)), c.want) << c.name;
    EXPECT_FALSE(ts.plat().KeyWaiting()) << c.name;
  }
}

TEST(Replay, BackupsTrackMemoryAndSpeeds) {
  TestStation ts(Files::InMemory);
  auto& s = ts.st();
  // A backup replays its P-List lines and stops at the first other line; one without
  // any replays nothing.
  ts.files().Put("BAKS/EVENT.BK",
      "c, 1 , 2 , 64 \r\np,K1AAA     151200 @151200/4200.00N/07100.00W>x\r\n"
      "p,W2CCC     151201 @151201/4100.00N/07300.00W>y\r\na,K1AAA beacon\r\np,N3DDD     151202 @151202/4100.00N/07300.00W>z\r\n");
  ts.files().Put("BAKS/EMPTY.BK", "c, 1 , 2 , 64 \r\nl,K1AAA\r\nr,\r\n");
  ReplaySource bk;
  ASSERT_TRUE(OpenReplayFile(s, "EVENT.BK", bk));
  Keys(ts, "\r");
  EXPECT_EQ(Calls(ReplayRun(s, bk)), (std::vector<std::string>{"K1AAA:@151200", "W2CCC:@151201"}));
  // Raw NMEA lines become reports; lines that are no sentence are passed over.
  ts.files().Put("NMEA/GPS.DOS",
      "junk\r\n$GPGGA,120000,4200.00,N,07100.00,W,1,04,1.0,10,M,,,,\r\n$GPGGA,120100,4201.00,N,07100.00,W,1,04,1.0,10,M,,,,\r\n");
  ReplaySource dos;
  ASSERT_TRUE(OpenReplayFile(s, "NMEA\\GPS.DOS", dos));
  Keys(ts, "\r");
  const auto fixes = ReplayRun(s, dos);
  ASSERT_EQ(fixes.size(), 2u);
  EXPECT_EQ(fixes[1].cols(26, 33), "4201.00N");
  ReplaySource empty;
  ASSERT_TRUE(OpenReplayFile(s, "EMPTY.BK", empty));
  Keys(ts, "\r");
  EXPECT_TRUE(ReplayRun(s, empty).empty());

  // The track memory, at the slow speed from the first report on.
  s.tbl.TrackMem[1] = "K1AAA     151200 @151200/4200.00N/07100.00W>a";
  s.tbl.TrackMem[2] = "K1AAA     151201 @151201/4201.00N/07100.00W>b";
  s.tbl.TrackMem[3] = "K1AAA     151202 @151202/4202.00N/07100.00W>c";
  s.tbl.TrackCnt = 3;
  const float lat = s.view.CenLat, lon = s.view.CenLon, range = s.view.Range;
  for (auto [keys, seconds] : {std::pair<const char*, double>{"\r", 1.2}, {"\rS", 4.8}, {"\rF", 0.3}}) {
    ReplaySource mem;
    Keys(ts, keys);
    const double t0 = s.Timer();
    EXPECT_EQ(ReplayRun(s, mem).size(), 3u) << keys;
    EXPECT_NEAR(s.Timer() - t0, seconds, 0.01) << keys;
  }
  // The view is the one from before the replay, though a key centred the map on a report.
  EXPECT_EQ(s.view.CenLat, lat);
  EXPECT_EQ(s.view.CenLon, lon);
  EXPECT_EQ(s.view.Range, range);
}

}  // namespace
}  // namespace zova
