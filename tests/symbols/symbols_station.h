// A station for the symbol tests: the headless screen and probes of the pixels a picture left.
#pragma once
#include <gtest/gtest.h>

#include <png.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/station.h"
#include "platform/keys.h"
#include "symbols/menus.h"
#include "symbols/symbols.h"
#include "test_station.h"

namespace zova::test {

using namespace zova::symbols;

using Points = std::set<std::pair<int, int>>;

class SymbolsTest : public ::testing::Test {
 protected:
  Station& st() { return ts_.st(); }
  platform::Canvas& cv() { return ts_.st().scr(); }
  int At(int x, int y) { return cv().Point(x, y); }
  // The lit pixels, relative to (x, y).
  Points Lit(int x, int y) {
    Points p;
    for (int py = 0; py < cv().Height(); ++py)
      for (int px = 0; px < platform::Canvas::kWidth; ++px)
        if (cv().Point(px, py) != 0) p.insert({px - x, py - y});
    return p;
  }
  int CountColour(int colour) {
    int n = 0;
    for (int py = 0; py < cv().Height(); ++py)
      for (int px = 0; px < platform::Canvas::kWidth; ++px) n += cv().Point(px, py) == colour;
    return n;
  }
  Points Drawn(char code, float course, int x = 320, int y = 175, int colour = 14) {
    cv().Cls();
    DrawSymbol(st(), code, course, 0, float(x), float(y), colour, 0);
    return Lit(x, y);
  }

  test::TestStation ts_;
};

}  // namespace zova::test
