// A station for the list-maintenance tests: stations at distinct positions, timed position
// records, and the position update offered the way the receive path offers it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/station.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "test_station.h"

namespace zova::test {

using namespace zova::lists;

namespace fs = std::filesystem;

inline std::string CallOf(int n) { return "K" + std::to_string(n) + "MT"; }

// A timed position record: latitude DDMM.mm, longitude DDDMM.mm, symbol and the rest from
// column 45 (course/speed in 45-51, the comment from 52).
inline std::string PosRec(const std::string& call, const std::string& lat, const std::string& lon, char sym = '>',
                   const std::string& rest = "090/025/comment", char kind = '@') {
  return Call10(call) + "151200 " + kind + "151200z" + lat + "N/" + lon + "W" + sym + rest;
}

class MaintenanceTest : public ::testing::Test {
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
    PositUpdate(st(), idx, Rec80(rec));
  }

  test::TestStation ts_;
};

}  // namespace zova::test
