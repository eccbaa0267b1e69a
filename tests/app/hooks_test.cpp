// The hooks the top layer installs: a moved station reaches the street file, a full track
// memory its history file, a selected station the navigation display, and the replay's tick
// the periodic tick; without them each step is skipped and nothing is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "lists/hooks.h"
#include "lists/maintenance.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A station with one other station on the map and a navigation display on the second port.
struct HookedStation {
  test::TestStation ts;
  platform::MemoryPort* display = nullptr;
  explicit HookedStation(bool hooked) {
    Station& s = st();
    UpdateStamps(s);
    BuildOwnRecords(s, "N0DEMO");
    auto port = std::make_unique<platform::MemoryPort>();
    display = port.get();
    ts.plat().SetPort(2, std::move(port));
    display->Open("mem", 4800, 1024);
    s.core.port2Com = 2;
    s.cfg.otherDevice = true;
    s.cfg.streetLog = true;
    s.mode.logging = true;
    AddP(s, Call10("K1ABC"));
    s.tbl.PList[1] = Call10("K1ABC") + "151200 @151200z3830.00N/09715.00W>090/025/comment";
    fs::create_directories(ts.dir() / "HSTS");
    if (hooked) app::InstallHooks(s);
  }
  Station& st() { return ts.st(); }
  // K1ABC reports a new position with the track memory full.
  void MoveWithFullTrack() {
    Tables& t = st().tbl;
    for (int i = 1; i <= 198; ++i) t.TrackMem[i] = t.PList[1];
    t.TrackCnt = 198;
    lists::PositUpdate(st(), 1, Rec80(Call10("K1ABC") + "151200 @151200z3831.00N/09715.00W>090/025/comment"));
  }
};

TEST(Hooks, InstalledHooksReachTheStreetFileTheTrackHistoryTheDisplayAndTheTick) {
  HookedStation h(true);
  h.MoveWithFullTrack();
  EXPECT_NE(FileText(h.ts.dir() / "STREETS.GPS").find("Type> K1ABC"), std::string::npos);
  EXPECT_FALSE(fs::is_empty(h.ts.dir() / "HSTS"));
  EXPECT_LT(h.st().tbl.TrackCnt, 198) << "the full memory was written out and restarted";

  lists::HookStep(h.st(), 1);
  EXPECT_EQ(h.display->TakeWritten().rfind("$GPGGA,", 0), 0u);

  const double before = h.st().core.tickAt;
  h.st().hooks.tick(h.st());
  EXPECT_NE(h.st().core.tickAt, before);
}

TEST(Hooks, WithoutThemTheStepsAreSkippedAndTheTrackMemoryIsKept) {
  HookedStation h(false);
  h.MoveWithFullTrack();
  EXPECT_FALSE(fs::exists(h.ts.dir() / "STREETS.GPS"));
  EXPECT_TRUE(fs::is_empty(h.ts.dir() / "HSTS"));
  EXPECT_EQ(h.st().tbl.TrackCnt, 199) << "the move still goes into the memory";
  lists::HookStep(h.st(), 1);
  EXPECT_EQ(h.display->TakeWritten(), "");
}

}  // namespace
}  // namespace zova
