// A station for the DF tests: the map view of the unit-drawing tests (centre 38 N 77 W on
// the 350-line screen), the station directory in memory, the own record, keys typed ahead,
// and probes of the screen.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "symbols/units_station.h"
#include "test_station.h"

namespace zova::test {

class DfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetView(st(), 64);
    st().tbl.Stamp = "151200";
    st().tbl.RecStamp = "151200 ";
    st().tbl.PosStamp = "@151200z";
    st().pages.Page = Page::Map;
    st().tbl.PList[0] = Call10("N0CALL") + "151200 @151200z3800.00N/07700.00W-home station";
  }
  Station& st() { return ts_.st(); }
  Rec80& own() { return st().tbl.PList[0]; }
  platform::Canvas& cv() { return st().scr(); }
  int At(int x, int y) { return cv().Point(x, y); }
  // Keys typed ahead: each character one key ("\r" is Enter).
  void Type(const std::string& keys) {
    for (char c : keys) ts_.plat().TypeAhead(std::string(1, c));
  }
  bool KeysLeft() { return ts_.plat().KeyWaiting(); }
  std::string Row(int r) { return cv().TextRow(r); }
  size_t Beeps() { return ts_.plat().speaker().Played().size(); }

  TestStation ts_{Files::InMemory};
};

}  // namespace zova::test
