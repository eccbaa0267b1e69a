// Locators: the grid-square locator of a position, the own station's locator (from its own
// record or the map centre), and the national grid reference over Great Britain.
#include "geo/locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;

namespace {

TEST(OwnLocator, FromTheOwnPositionOrTheMapCentre) {
  struct Case {
    const char* position;  // P-List entry 0 columns 26-43
    float cenLat, cenLon;
    const char* locator;
  };
  const Case cases[] = {
      {"3858.80N/07630.00W", 0, 0, "FM18sx"},
      {"5130.00N/00007.00W", 0, 0, "IO91wm"},
      {"3352.00S/15112.00E", 0, 0, "QF56od"},
      {"6412.00N/02156.00W", 0, 0, "HP94ae"},
      // No own position yet: the locator of the map centre.
      {"0000.00N/00000.00W", 38.98f, 76.5f, "FM18sx"},
  };
  for (const auto& c : cases) {
    test::TestStation s;
    BuildOwnRecords(s.st(), "KB1ABC-9");
    s.st().tbl.PList[0].put(26, c.position);
    s.st().view.CenLat = c.cenLat;
    s.st().view.CenLon = c.cenLon;
    EXPECT_EQ(OwnLocator(s.st()), c.locator) << c.position;
  }
}

TEST(NgrText, LettersAndHectometresOverGreatBritain) {
  struct Case {
    float lonWest, lat;
    const char* text;  // "" outside the grid's area
  };
  const Case cases[] = {
      // Westminster: 500 km square T, 100 km square Q; 531.9 km east, 179.7 km north.
      {0.1f, 51.5f, "TQ 319 797"},
      {3.2f, 55.95f, "NT 251 737"},   // Edinburgh
      {5.7f, 50.07f, "SW 353 256"},   // Land's End, northing below 100: leading zeros kept
      {3.0f, 58.5f, "ND 418 573"},    // the N square of the far north
      {1.2f, 60.0f, "HU 447 242"},    // Shetland, H square, on the northern bound
      {-1.0f, 52.0f, "TM 060 379"},   // east of the central meridian
      {0.0f, 50.0f, "TV 434 131"},
      // The true origin: 400 km east, 100 km south of the false origin.
      {2.0f, 49.0f, "X  000 000"},
      // Bounds are included.
      {8.0f, 60.0f, "HQ 657 391"},
      {-2.0f, 49.0f, "Y  926 922"},
      // Outside: too far north, south, west or east.
      {1.0f, 60.01f, ""},
      {9.0f, 55.0f, ""},
      {1.0f, 48.99f, ""},
      {-2.01f, 52.0f, ""},
      {1.0f, 61.0f, ""},
      {NAN, 52.0f, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NgrText(c.lonWest, c.lat), c.text) << c.lonWest << " " << c.lat;
}

TEST(GridLocator, LocatorsOfPositions) {
  struct Case {
    float lat, lon;  // longitude west positive
    std::string locator;
  };
  const Case cases[] = {
      {38.98f, 76.5f, "FM18sx"},     {51.5f, 0.1f, "IO91wm"},     {-33.87f, -151.21f, "QF56od"},
      {0.01f, 179.99f, "AJ00aa"},    {-89.99f, -179.99f, "RA90xa"}, {40.75f, 74, "FN30as"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locator);
    EXPECT_EQ(GridLocator(c.lat, c.lon), c.locator);
  }
}



}  // namespace
}  // namespace zova
