// A station for the hook tests: the own station at 38.5 N 97.5 W, the map on view at range 32,
// and helpers that add stations and type keys.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "geo/geometry.h"
#include "lists/hooks.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova::test {

using namespace zova::geo;
using namespace zova::lists;

class HooksTest : public ::testing::Test {
 protected:
  HooksTest() {
    auto& s = st();
    s.tbl.RecStamp = "151200 ";
    s.tbl.PList[0] = Call10("N0DEMO") + "151200 @151200/" + Pos(38.5f, 97.5f) + "-own";
    s.view.CenLat = 38.5f;
    s.view.CenLon = 97.5f;
    s.view.Range = 32;
    s.pages.Page = Page::Map;
  }
  Station& st() { return ts_.st(); }
  std::string Row(int r) { return st().scr().TextRow(r); }
  static std::string Pos(float lat, float lon) {
    auto t = FmtLatLon(lat, lon);
    return t.lat + "/" + t.lon;
  }
  // A station at (lat, lon west) with kind "@" (or another column 18); returns its index.
  int Add(const std::string& call, float lat, float lon, char kind = '@') {
    AddP(st(), Call10(call));
    int i = st().tbl.PIdx;
    st().tbl.PList[i].put(18, std::string(1, kind) + "151200/" + Pos(lat, lon) + ">comment");
    return i;
  }
  void Keys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) ts_.plat().TypeAhead(k);
  }
  void Type(const std::string& text) {
    for (char c : text) ts_.plat().TypeAhead(std::string(1, c));
    ts_.plat().TypeAhead(std::string(1, keys::kEnter));
  }
  test::TestStation ts_;
};

}  // namespace zova::test
