// The periodic tick rolls the HEARD LOG hour when the stamp's hour changes.
#include "lists/maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tick.h"
#include "core/station.h"
#include "files/history.h"
#include "lists/pages.h"
#include "test_station.h"

namespace zova {

using namespace zova::lists;
using namespace zova::files;
using namespace zova::app;
namespace {

namespace fs = std::filesystem;

std::string CallOf(int n) { return "K" + std::to_string(n) + "MT"; }

// A timed position record: latitude DDMM.mm, longitude DDDMM.mm, symbol and the rest from
// column 45 (course/speed in 45-51, the comment from 52).
std::string PosRec(const std::string& call, const std::string& lat, const std::string& lon, char sym = '>',
                   const std::string& rest = "090/025/comment", char kind = '@') {
  return Call10(call) + "151200 " + kind + "151200z" + lat + "N/" + lon + "W" + sym + rest;
}

class TickListsTest : public ::testing::Test {
 protected:
  Station& st() { return ts_.st(); }
  Tables& t() { return ts_.st().tbl; }
  bool ScreenShows(std::string_view text) {
    for (int r = 1; r <= st().scr().TextRows(); ++r)
      if (st().scr().TextRow(r).find(text) != std::string::npos) return true;
    return false;
  }
  // Stations 1..n at distinct positions.
  void FillP(int n) {
    t().RecStamp = "151200 ";
    for (int i = 1; i <= n; ++i) {
      AddP(st(), Call10(CallOf(i)));
      t().PList[i] = PosRec(CallOf(i), "38" + std::to_string(10 + i) + ".00", "076" + std::to_string(10 + i) + ".00");
    }
  }
  // Offers a new record for entry idx through PositUpdate.
  void Update(int idx, const std::string& rec) {
    t().PIdx = idx;
    t().NewPos = rec;
    PositUpdate(st());
  }

  test::TestStation ts_;
};

TEST_F(TickListsTest, TickRollsTheHourWhenTheStampHourChanges) {
  Tick(st());
  ASSERT_EQ(t().HrSlots, 1);
  EXPECT_EQ(t().Heard[1][0], 12);
  EXPECT_EQ(st().msg.Mail[1].trimmed(), "TIME * TICK:06-15-2024 12:00:00");
  ts_.clock().Advance(1800);
  Tick(st());
  EXPECT_EQ(t().HrSlots, 1);
  ts_.clock().Advance(1800);
  Tick(st());
  EXPECT_EQ(t().HrSlots, 2);
  EXPECT_EQ(t().Heard[2][0], 13);
}


}  // namespace
}  // namespace zova
